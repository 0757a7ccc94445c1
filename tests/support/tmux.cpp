#include "tests/support/tmux.h"

#include "tests/support/text.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

std::string shell(const std::string &cmd) {
    std::string out;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char b[4096];
    size_t n;
    while ((n = fread(b, 1, sizeof b, p)) > 0) out.append(b, n);
    pclose(p);
    return out;
}

std::string quote(const std::string &s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

namespace {

// Every process whose parent is pid, and theirs in turn.
std::vector<pid_t> descendants(pid_t pid) {
    std::vector<std::pair<pid_t, pid_t>> parent_of; // (process, parent)
    std::istringstream listed(shell("ps -A -o pid= -o ppid="));
    for (long p, parent; listed >> p >> parent;) parent_of.push_back({pid_t(p), pid_t(parent)});
    std::vector<pid_t> found = {pid};
    for (size_t i = 0; i < found.size(); i++)
        for (auto [p, parent] : parent_of)
            if (parent == found[i]) found.push_back(p);
    found.erase(found.begin());
    return found;
}

// Whether any of the processes still runs. One that has ended counts as
// gone while it waits for its parent to take its status: for a server and a
// shell that init inherits that may take a second.
bool any_running(const std::vector<pid_t> &pids) {
    // Where /proc is there each process's state is read from it: this is
    // polled every 10 ms, and a ps each time costs more than the wait.
    if (access("/proc/self/stat", R_OK) == 0) {
        for (pid_t p : pids) {
            std::ifstream stat("/proc/" + std::to_string(p) + "/stat");
            std::string text((std::istreambuf_iterator<char>(stat)), {});
            size_t end = text.rfind(')'); // the state follows the name in brackets
            if (end != std::string::npos && end + 2 < text.size() && text[end + 2] != 'Z')
                return true;
        }
        return false;
    }
    std::string list;
    for (pid_t p : pids) list.append(list.empty() ? "" : ",").append(std::to_string(p));
    std::istringstream states(shell("ps -o stat= -p " + list + " 2>/dev/null"));
    for (std::string state; states >> state;)
        if (state[0] != 'Z') return true;
    return false;
}

// Waits up to ms milliseconds until none of the processes runs.
bool all_gone(const std::vector<pid_t> &pids, int ms) {
    if (pids.empty()) return true;
    for (int waited = 0;; waited += 10) {
        if (!any_running(pids)) return true;
        if (waited >= ms) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The number tmux prints for a format, or 0.
pid_t number(const std::string &printed) { return pid_t(atoi(printed.c_str())); }

} // namespace

tmux::tmux(int w, int h) {
    static int count = 0;
    name = "ipn-test-" + std::to_string(getpid()) + "-" + std::to_string(count++);
    shell("tmux -L " + name + " -f /dev/null new-session -d -x " + std::to_string(w) + " -y " +
          std::to_string(h) +
          " 'env -i PATH=/usr/bin:/bin TERM=xterm-256color PS1=sh\\> bash --norc --noprofile'"
          " \\; set-option -g status off \\; resize-window -x " +
          std::to_string(w) + " -y " + std::to_string(h));
}

tmux::~tmux() {
    end_programs();
    pid_t server = number(command("display-message -p '#{pid}'"));
    pid_t pane = number(command("display-message -p '#{pane_pid}'"));
    std::string socket = lines_of(command("display-message -p '#{socket_path}'") + "\n")[0];
    shell("tmux -L " + name + " kill-server 2>/dev/null");
    // The server and the pane's shell end on their own once it is told to;
    // the server's socket stays behind.
    std::vector<pid_t> rest;
    for (pid_t p : {server, pane})
        if (p > 0) rest.push_back(p);
    if (all_gone(rest, 5000) && server > 0 && !socket.empty()) unlink(socket.c_str());
}

void tmux::end_programs() {
    pid_t pane = number(command("display-message -p '#{pane_pid}'"));
    if (pane <= 0) return;
    std::vector<pid_t> programs = descendants(pane);
    if (programs.empty()) return;
    // The program gives the terminal back and ends as by the signal; a
    // stopped one is continued to do so.
    for (pid_t p : programs) kill(p, SIGTERM), kill(p, SIGCONT);
    if (all_gone(programs, 10000)) return;
    for (pid_t p : programs) kill(p, SIGKILL);
    all_gone(programs, 5000);
}

std::string tmux::size() { return command("display-message -p '#{pane_width}x#{pane_height}'"); }

void tmux::type(const std::string &text) { command("send-keys -l " + quote(text)); }

void tmux::key(const std::string &k) { command("send-keys " + k); }

void tmux::resize(int w, int h) {
    command("resize-window -x " + std::to_string(w) + " -y " + std::to_string(h));
}

namespace {

// What tmux prints for the arguments, its errors too, run without a shell:
// the pane's text is read at every poll, and a shell would add a process to
// each.
std::string tmux_output(const std::vector<std::string> &args) {
    int out[2];
    if (pipe(out) != 0) return "";
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1), dup2(out[1], 2);
        close(out[0]), close(out[1]);
        std::vector<char *> argv = {const_cast<char *>("tmux")};
        for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execvp("tmux", argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char b[4096];
    for (ssize_t n; (n = read(out[0], b, sizeof b)) > 0;) text.append(b, size_t(n));
    close(out[0]);
    waitpid(pid, nullptr, 0);
    return text;
}

} // namespace

namespace {

// The words of a command line as the shell splits it: blanks between words,
// '...' quoting, and a backslash escaping the character after it.
std::vector<std::string> words_of(const std::string &line) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    for (size_t i = 0; i < line.size(); i++) {
        char c = line[i];
        if (c == ' ' || c == '\t') {
            if (in_word) words.push_back(word), word.clear(), in_word = false;
            continue;
        }
        in_word = true;
        if (c == '\'') {
            size_t end = line.find('\'', i + 1);
            if (end == std::string::npos) end = line.size();
            word += line.substr(i + 1, end - i - 1);
            i = end;
        } else if (c == '\\' && i + 1 < line.size()) {
            word += line[++i];
        } else {
            word += c;
        }
    }
    if (in_word) words.push_back(word);
    return words;
}

} // namespace

std::string tmux::command(const std::string &args) {
    std::vector<std::string> argv = {"-L", name};
    for (std::string &w : words_of(args)) argv.push_back(std::move(w));
    return tmux_output(argv);
}

std::string tmux::screen() { return tmux_output({"-L", name, "capture-pane", "-p"}); }

std::string tmux::colours(int y) {
    return command("capture-pane -p -e -S " + std::to_string(y - 1) + " -E " +
                   std::to_string(y - 1));
}

namespace {

// A row captured with its colours' escape sequences, as tmux::looks gives
// it. A capture of several rows sends a colour only where it changes, so
// fg and bg (SGR parameters, -1 for none) come in as the row before left
// them and go out as this one leaves them.
std::string looks_of(const std::string &codes, int &fg, int &bg) {
    std::string r;
    auto shown = [](int colour) { return colour < 0 ? std::string("-") : std::to_string(colour); };
    for (size_t i = 0; i < codes.size() && codes[i] != '\n'; i++) {
        if (codes[i] == '\x1b' && i + 1 < codes.size() && codes[i + 1] == '[') {
            size_t end = codes.find_first_not_of("0123456789;", i + 2);
            std::string par = codes.substr(i + 2, end - i - 2);
            for (size_t at = 0; at <= par.size();) {
                size_t semi = std::min(par.find(';', at), par.size());
                int p = semi > at ? std::stoi(par.substr(at, semi - at)) : 0;
                if (p == 0) fg = bg = -1;
                if (p == 39) fg = -1;
                if (p == 49) bg = -1;
                if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) fg = p;
                if (p >= 40 && p <= 47) bg = p;
                at = semi + 1;
            }
            i = end;
            continue;
        }
        r.append(1, codes[i]).append("/").append(codes[i] == ' ' ? "-" : shown(fg));
        r.append("/").append(shown(bg)).append(";");
    }
    while (r.size() >= 6 && r.compare(r.size() - 6, 6, " /-/-;") == 0) r.resize(r.size() - 6);
    return r;
}

} // namespace

std::string tmux::scroll_region() {
    return command("display-message -p '#{scroll_region_upper} #{scroll_region_lower}'");
}

std::string tmux::looks(int y) {
    int fg = -1, bg = -1;
    return looks_of(colours(y), fg, bg);
}

std::vector<std::string> tmux::every_row_looks() {
    std::vector<std::string> r;
    int fg = -1, bg = -1;
    for (const std::string &line : lines_of(command("capture-pane -p -e")))
        r.push_back(looks_of(line, fg, bg));
    return r;
}

namespace {

// Row y (1-based) of a pane's text, trailing blanks removed.
std::string row_of(const std::string &pane, int y) {
    std::vector<std::string> all = lines_of(pane);
    return y >= 1 && size_t(y) <= all.size() ? without_trailing_blanks(all[size_t(y - 1)]) : "";
}

} // namespace

std::string tmux::row(int y) { return row_of(screen(), y); }

std::vector<std::string> padded_rows(const std::string &pane, int width) {
    std::vector<std::string> r = lines_of(pane);
    for (std::string &row : r) row.resize(size_t(width), ' ');
    return r;
}

std::string first_rows(const std::string &pane, int h) {
    std::vector<std::string> r = lines_of(pane);
    r.resize(size_t(h));
    for (std::string &row : r) row = without_trailing_blanks(row);
    return joined_lines(r);
}

std::vector<std::string> tmux::rows(int width) { return padded_rows(screen(), width); }

bool tmux::until(const std::function<bool(const std::string &)> &pred) {
    // Each poll starts a tmux client: the polls come further apart the longer
    // the wait, up to 100 ms, to leave the machine to the program waited for.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int poll = 0;; poll++) {
        if (pred(screen())) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(5 + 5 * poll, 100)));
    }
}

bool tmux::shows(const std::string &text) {
    return until([&](const std::string &s) { return s.find(text) != std::string::npos; });
}

bool tmux::row_is(int y, const std::string &text) {
    return until([&](const std::string &pane) { return row_of(pane, y) == text; });
}

void tmux::start(const std::string &args) {
    type("PROMPT_COMMAND='status=$?; stty -g > " + dir.path +
         "/after; echo rc=$status; unset PROMPT_COMMAND'; stty -g > " + dir.path + "/before; " +
         IPN_PATH + args);
    key("Enter");
}

bool tmux::modes_kept() {
    return shell("cmp -s " + dir.path + "/before " + dir.path + "/after && echo same") == "same\n";
}

::testing::AssertionResult tmux::start_program(const std::string &args) {
    if (!shows("sh>")) return ::testing::AssertionFailure() << "no shell prompt:\n" << screen();
    start(args);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult tmux::start_alone(const std::string &args) {
    if (!shows("sh>")) return ::testing::AssertionFailure() << "no shell prompt:\n" << screen();
    type("stty -g > " + dir.path + "/before; " + IPN_PATH + args);
    key("Enter");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult tmux::enter_line(const std::string &line) {
    if (!shows("Enter input string:"))
        return ::testing::AssertionFailure() << "no prompt of the program:\n" << screen();
    type(line);
    key("Enter");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult tmux::ended_with(int status) {
    std::string rc = "rc=" + std::to_string(status);
    if (!shows(rc)) return ::testing::AssertionFailure() << "no " << rc << ":\n" << screen();
    if (!modes_kept())
        return ::testing::AssertionFailure() << "the terminal's modes are not those from before";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult tmux::quit_by_ctrl_c() {
    key("C-c");
    return ended_with(130);
}

::testing::AssertionResult tmux::quit_by_ctrl_d() {
    key("C-d");
    return ended_with(0);
}
