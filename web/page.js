// The page around the program: the grid that shows the screen, the keys
// typed on the page, the controls, and the runs of the program; then, in
// page_tree.js, page_exercises.js, page_results.js and page_links.js, the
// tree's drawing, the exercises, the handouts, the results of practice, the
// links and the layout.
//
// Each run is a fresh instance of the program made by create_ipn, so every
// run starts from the power-on state. The program reaches the page through
// Module.page (console/web/web_page.cpp): it hands over every row that
// changed, the teaching panel's text when it changed, and the cursor, says
// when it begins to read a line and, for a line typed, what it read (for the
// handouts), takes the keys ready with keys_ready, waits for a key with
// key(kind) when there are none, and says end() when its input has ended.
// It reads page.practice at its start: whether the run is one of practice,
// each action predicted before it is shown. The panel's words are the
// program's; the page only places them, as the terminal display does.
//
// A run can also be a job that writes a text for the page instead of
// showing screens (Module.page.job, app/web_main.cpp): the exercises made
// from a seed, or a handout, the same HTML as the command line's. It runs to
// its end at once and hands the text over with write().
//
// Back is the key Left, as on a terminal: the program goes back one action
// itself at any key wait, keeping the first try of each prediction. A new
// run starts at a line: Restart at the first, the switch of practice at the
// line on the page, a typed line typed again. The program takes those keys,
// and keys typed ahead such as a paste, in batches without waiting
// (keys_ready), so that a long line costs a copy, not a wait for each byte.
'use strict';
(function () {
    const rows = 25, cols = 80;
    const wait_kinds = ['key', 'line']; // what key(kind) waits for
    // Actions a second while playing, chosen with the speed control, slowest
    // first.
    const play_rates = [0.2, 0.3, 0.5, 0.75, 1, 1.5, 2, 3, 5, 10];

    const screen_el = document.getElementById('screen');
    const status_el = document.getElementById('status');
    const back_el = document.getElementById('back');
    const next_el = document.getElementById('next');
    const line_input_el = document.getElementById('line_input');
    const play_el = document.getElementById('play');
    const speed_el = document.getElementById('speed');
    const restart_el = document.getElementById('restart');
    const source_el = document.getElementById('source');
    const practice_el = document.getElementById('practice_switch');
    const evaluate_el = document.getElementById('evaluate');
    const predictions_el = document.getElementById('predictions');
    const prediction_els = [...predictions_el.querySelectorAll('button')];
    const help_el = document.getElementById('help');
    const handouts_button_el = document.getElementById('handouts_button');
    const notice_el = document.getElementById('notice');
    const handouts_el = document.getElementById('handouts');
    const link_line_el = document.getElementById('link_line');
    const link_said_el = document.getElementById('link_said');
    const link_text_el = document.getElementById('link_text');
    const stage_el = document.getElementById('stage');
    const panel_el = document.getElementById('panel');
    const panel_parts = {};
    for (const name of ['table', 'input_title', 'input', 'expression', 'caret', 'step_title', 'step',
                        'keys_title', 'keys'])
        panel_parts[name] = document.getElementById('panel_' + name);
    const expression_box_el = panel_parts.input.querySelector('pre');

    // The grid: a block for each row, holding a span for each run of cells
    // of the same colours (the cursor's cell a run of its own). Spans of
    // whole rows' height leave no seams between the rows' backgrounds.
    const row_els = [];
    for (let y = 0; y < rows; y++) {
        const row_el = document.createElement('div');
        screen_el.appendChild(row_el);
        row_els.push(row_el);
    }

    // The screen as the program last handed it over, and as the grid shows
    // it: per cell its byte, text colour and background; per row its text.
    const model_cells = new Uint8Array(rows * cols * 3);
    const model_text = new Uint8Array(rows * cols).fill(32);
    const shown_cells = new Uint8Array(rows * cols * 3);
    const dirty_rows = new Set();
    let model_cursor = -1, shown_cursor = -1; // cell index of the cursor; -1: none

    // Makes row y of the grid again from the model.
    function draw_row(y) {
        const spans = [];
        let x = 0;
        while (x < cols) {
            const i = y * cols + x;
            const fg = model_cells[3 * i + 1], bg = model_cells[3 * i + 2];
            let end = x + 1;
            if (i !== model_cursor)
                while (end < cols && y * cols + end !== model_cursor &&
                       model_cells[3 * (y * cols + end) + 1] === fg &&
                       model_cells[3 * (y * cols + end) + 2] === bg)
                    end++;
            const span = document.createElement('span');
            span.className = 'f' + fg + ' b' + bg + (i === model_cursor ? ' at' : '');
            span.textContent = String.fromCharCode(...model_text.subarray(i, y * cols + end));
            spans.push(span);
            x = end;
        }
        row_els[y].replaceChildren(...spans);
        shown_cells.set(model_cells.subarray(3 * y * cols, 3 * (y + 1) * cols), 3 * y * cols);
    }

    // Brings the grid up to date with the rows that changed since it was last
    // drawn, and with the cursor.
    function draw() {
        if (model_cursor !== shown_cursor) {
            if (shown_cursor >= 0) dirty_rows.add(Math.floor(shown_cursor / cols));
            if (model_cursor >= 0) dirty_rows.add(Math.floor(model_cursor / cols));
            shown_cursor = model_cursor;
        }
        for (const y of dirty_rows) draw_row(y);
        dirty_rows.clear();
        if (!panel_drawn) {
            draw_panel();
            panel_drawn = true;
        }
        if (!first_frame_marked) {
            // For the benchmark: the first screen is in the grid, then painted.
            performance.mark('ipn-first-frame');
            requestAnimationFrame(() => setTimeout(() => performance.mark('ipn-first-paint')));
            first_frame_marked = true;
        }
    }
    let first_frame_marked = false;

    // The teaching panel as the program last handed it over, null before it
    // has, and whether the panel shows it yet.
    let model_panel = null, panel_drawn = true;

    function set_text(el, text) {
        if (el.textContent !== text) el.textContent = text;
    }

    // Shows the panel the program handed over: its table, the expression with
    // the marked characters and a caret under each, the step's sentences, the
    // keys, the first line of which is their title. The sentences are set
    // anew even when they read the same, so that the live region announces
    // every step.
    function draw_panel() {
        const p = model_panel, parts = panel_parts;
        panel_el.hidden = false;
        set_text(parts.table, p.table.join('\n'));
        set_text(parts.input_title, p.input_title);
        const at = Math.min(p.mark_at, p.input.length);
        const end = Math.min(p.mark_at + p.mark_width, p.input.length);
        const mark = document.createElement('mark');
        mark.textContent = p.input.slice(at, end);
        parts.expression.replaceChildren(p.input.slice(0, at), ...(end > at ? [mark] : []),
                                         p.input.slice(end));
        set_text(parts.caret, ' '.repeat(at) + '^'.repeat(end - at));
        set_text(parts.step_title, p.step_title);
        parts.step.textContent = named_character(p);
        set_text(parts.keys_title, p.keys.length ? p.keys[0] : '');
        set_text(parts.keys, p.keys.slice(1).join('\n'));
        draw_tree(p.tree || '');
        show_mark();
    }

    // The program's panel is plain ASCII: a byte outside it is a "?" and its
    // reason "A character outside plain ASCII". The page has the line's
    // bytes, and names the character that the marked byte begins, with its
    // code point, and the ASCII operator where one is meant.
    const ascii_for = {'\u00d7': '*', '\u00b7': '*', '\u2217': '*', '\u22c5': '*', '\u2212': '-',
                       '\u2010': '-', '\u2011': '-', '\u2013': '-', '\u2014': '-', '\u00f7': '/',
                       '\u2215': '/', '\u2044': '/', '\uff0b': '+', '\uff0a': '*', '\uff0f': '/'};
    const outside_ascii = 'A character outside plain ASCII';
    const utf8_strict = new TextDecoder('utf-8', {fatal: true});
    function named_character(p) {
        const line = p.step.startsWith(outside_ascii) ? current_line() : null;
        if (!line) return p.step;
        const squeezed = line.filter(b => !white.has(b));
        const at = p.mark_at, lead = squeezed[at];
        if (lead === undefined || lead < 128) return p.step;
        const size = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
        let name, ascii;
        try {
            const c = utf8_strict.decode(squeezed.subarray(at, at + size));
            const code = c.codePointAt(0).toString(16).toUpperCase().padStart(4, '0');
            name = `The character ${c} (U+${code}), outside plain ASCII,`;
            ascii = ascii_for[c];
        } catch {
            name = `The byte 0x${lead.toString(16).toUpperCase()}, not a character of UTF-8,`;
        }
        const step = p.step.replace(outside_ascii, name);
        return ascii ? step.replace(/Remove it\.$/, `Type ${ascii} in its place.`) : step;
    }

    // An expression wider than the panel shows the part around the mark, cut
    // where the terminal display cuts it: moved in steps of nearly a width,
    // so that it stays put for most key presses, the mark clear of the "..."
    // at either cut end.
    function show_mark() {
        if (!model_panel) return;
        const p = model_panel, box = expression_box_el, cell_w = panel_line_h * width_ratio;
        // The width is read once after each fit: reading it makes the browser
        // lay the page out at once.
        if (expression_cells === null) expression_cells = Math.floor(box.clientWidth / cell_w);
        const w = expression_cells, len = p.input.length;
        const mark_end = p.mark_at + (p.mark_width > 0 ? p.mark_width - 1 : 0);
        let start = 0;
        if (len > w && w > 12) {
            const jump = w - 6;
            while (mark_end >= start + w - 3 && start + w < len) start += jump;
            if (start > len - w) start = len - w;
        }
        // Scrolling, too, makes the browser lay the page out at once.
        if (start !== expression_start) box.scrollLeft = start * cell_w;
        expression_start = start;
        panel_parts.input.classList.toggle('cut_left', start > 0);
        panel_parts.input.classList.toggle('cut_right', start + w < len);
    }

    let expression_cells = null; // the characters the expression's box shows; null: not known
    let expression_start = 0;    // the first of them

    // The 25 rows of 80 cells shown, each [byte, text colour, background].
    window.ipnScreen = function () {
        const out = [];
        for (let y = 0; y < rows; y++) {
            const row = [];
            for (let x = 0; x < cols; x++) {
                const i = 3 * (y * cols + x);
                row.push([shown_cells[i], shown_cells[i + 1], shown_cells[i + 2]]);
            }
            out.push(row);
        }
        return out;
    };

    // The session: what the program reads, and what the page keeps of the
    // lines it read.
    const session = {
        input: null,     // the bytes of the exercise file, or null: lines are typed
        line_at: [0],    // the offset in input of each line
        line: 0,         // the line the program reads now: its number from 0
        line_keys: [],   // the keys taken since the program began to read it
        typed_lines: [], // the lines typed and read, in order, as a file would hold them
        practice: false, // the runs are of practice: each action predicted before it is shown
    };
    let run = null;         // the current run
    // Keys typed while the program was not waiting, from pending.at on.
    const pending = {keys: [], at: 0};
    let waits = 0;          // typed keys taken or waited for, as body's data-waits shows them
    let playing = false, play_timer = 0;
    let bell_frame = 0;     // the frame that flashes the bell; 0: none asked for

    function set_input(bytes) {
        session.input = bytes;
        session.line_at = [0];
        if (bytes)
            for (let i = 0; i < bytes.length; i++)
                if (bytes[i] === 10) session.line_at.push(i + 1);
    }

    // Starts a run that reads the lines from line on (the exercise file's,
    // or those typed), the keys of retype given first, as if typed ahead.
    function launch(line, retype = []) {
        const r = {
            line,
            retype,
            taken: 0,        // keys this run has taken
            lines_begun: 0,  // lines this run has begun to read
            resolve: null,   // gives a key to the waiting program
            wait: ''
        };
        run = r;
        // The run reads the start's line and those after it again.
        session.typed_lines.length = Math.min(session.typed_lines.length, line);
        session.line = line;
        session.line_keys = [];
        pending.keys = [];
        pending.at = 0;
        // The versions of the panel count anew in each run; the panel shows
        // the last run's until this one hands its own over.
        model_panel = null;
        panel_drawn = true;
        clearTimeout(play_timer);
        const current = () => run === r;
        r.page = {
            practice: session.practice,
            // The bytes the program reads from, starting at its first line.
            lines() {
                if (!session.input) return null;
                if (line >= session.line_at.length) return new Uint8Array(0);
                return session.input.subarray(session.line_at[line]);
            },
            line_begins() {
                if (!current()) return;
                session.line = line + r.lines_begun++;
                session.line_keys = [];
                clear_line_input();
            },
            line_read(heap, at, n) {
                if (!current()) return;
                session.typed_lines[session.line] = heap.slice(at, at + n);
            },
            row(y, heap, cells_at, text_at) {
                if (!current()) return;
                model_cells.set(heap.subarray(cells_at, cells_at + 3 * cols), 3 * y * cols);
                model_text.set(heap.subarray(text_at, text_at + cols), y * cols);
                dirty_rows.add(y);
            },
            // The panel's version changes with its text: within a run, a
            // version already shown is the same text.
            panel(p) {
                if (!current() || (model_panel && model_panel.version === p.version)) return;
                model_panel = p;
                panel_drawn = false;
            },
            cursor(x, y) {
                if (current()) model_cursor = (y - 1) * cols + (x - 1);
            },
            // Copies into heap from at the keys to type again, or else those
            // typed ahead: at most max, and none after one that can end a
            // line. Each typed-ahead key counts as a wait, as if the program
            // had waited for it.
            keys_ready(heap, at, max) {
                if (!current()) return 0;
                let n = 0, k = 0;
                const typed = r.taken >= r.retype.length;
                const from = typed ? pending : {keys: r.retype, at: r.taken};
                while (n < max && from.at < from.keys.length && !line_end(k)) {
                    k = heap[at + n++] = from.keys[from.at++];
                    session.line_keys.push(k);
                }
                r.taken += n;
                if (!typed) return n;
                if (pending.at === pending.keys.length) {
                    pending.keys = [];
                    pending.at = 0;
                }
                waits += n;
                return n;
            },
            key(kind) {
                if (!current()) return new Promise(() => {});
                return wait_here(r, kind);
            },
            // Some bytes did not fit the line since the last wait. A bell
            // for bytes typed again would tell of what was typed before.
            bell() {
                if (current() && r.taken > r.retype.length) ring_bell();
            },
            end() {
                if (!current()) return;
                document.body.dataset.waits = String(waits);
                r.wait = 'end';
                model_cursor = -1;
                stop_playing();
                draw();
                show_state(r);
            }
        };
        take_results(r.page, line); // page_results.js
        create_ipn({page: r.page, onAbort: what => set_status('The program stopped: ' + what)});
        show_state(r);
    }

    // Enter, a line feed, Ctrl-D: the keys after which a line may begin.
    const line_end = k => k === 13 || k === 10 || k === 4;

    // The program waits for a key, none being ready: show the screen, count
    // the wait, and wait for a key, or while playing for the next step.
    function wait_here(r, kind) {
        r.wait = wait_kinds[kind];
        return new Promise(resolve => {
            r.resolve = resolve;
            draw();
            document.body.dataset.waits = String(++waits);
            show_state(r);
            if (playing && r.wait === 'key')
                play_timer = setTimeout(() => give_key(32), play_delay());
        });
    }

    // The time a wait stays while playing: one interval of the speed chosen;
    // the end of a line (the keys of its wait say what comes next is the
    // next line) two, so that its summary can be read before the next.
    function play_delay() {
        const interval = 1000 / play_rates[speed_el.selectedIndex];
        const line_end = model_panel && model_panel.keys.some(k => k.includes('the next line'));
        return line_end ? 2 * interval : interval;
    }

    // The bell flashes the screen's edge, at most once a frame however many
    // bytes ring it, and without making the browser lay the page out.
    function ring_bell() {
        if (bell_frame) return;
        bell_frame = requestAnimationFrame(() => {
            bell_frame = 0;
            screen_el.animate([{boxShadow: '0 0 0 4px #ffff55', offset: 0}], 300);
        });
    }

    // Hands a key to the waiting program, or keeps it for the next wait.
    function give_key(k) {
        const r = run;
        if (!r || r.wait === 'end') return;
        if (!r.resolve) {
            pending.keys.push(k);
            return;
        }
        clearTimeout(play_timer);
        const resolve = r.resolve;
        r.resolve = null;
        r.wait = '';
        r.taken++;
        session.line_keys.push(k);
        document.body.dataset.wait = '';
        resolve(k);
    }

    // Shows where the run stands: what it waits for, the controls, the status.
    // A prediction can be made where the program's keys of the wait list it
    // ("p push"): at a line wait its key would be typed, and an evaluation
    // has no action of the conversion's. Play plays a key wait and those
    // after it; at a line wait and at the end nothing plays.
    function show_state(r) {
        const focused = document.activeElement;
        document.body.dataset.wait = r.wait;
        // Back is the key Left: offered where the program's keys of the
        // wait say what Left does.
        back_el.disabled = !(r.wait === 'key' && model_panel &&
                             model_panel.keys.some(k => k.includes('Left: ')));
        next_el.disabled = r.wait !== 'key';
        // The field for a line takes keys while the program is on a line.
        line_input_el.disabled = r.wait === 'key' || r.wait === 'end';
        for (const el of prediction_els)
            el.disabled = !(r.wait === 'key' && lists_key(el.dataset.key));
        if (r.wait !== 'key' && r.wait !== '') stop_playing();
        play_el.disabled = r.wait !== 'key' && !playing;
        // The program says when the key e evaluates: at the summary.
        evaluate_el.disabled = !(r.wait === 'key' && model_panel && model_panel.offers_evaluation);
        // A control with the focus that is disabled now leaves it to the screen.
        if (focused !== document.body && focused.disabled) screen_el.focus({preventScroll: true});
        const key_wait = session.practice ? 'Practice: the panel lists the keys of this wait.'
                                          : 'Any key: the next action.';
        set_status(r.wait === 'key' ? key_wait
                   : r.wait === 'line' ? 'Type an expression and press Enter.'
                   : r.wait === 'end' ? 'The input has ended: Restart begins again.' : '');
    }

    // Whether the keys of the wait list the key k as a prediction.
    const lists_key = k => model_panel !== null && model_panel.keys.some(
        row => row.split(', ').some(part => part.startsWith(k + ' ')));

    function set_status(text) {
        if (status_el.textContent !== text) status_el.textContent = text;
    }

    // Restart: the first line again, or the line of the link the page was
    // opened at, typed again.
    let linked_line = null; // that line's bytes; null: none
    function restart() {
        launch(0);
        if (linked_line && !session.input) for (const b of [...linked_line, 13]) give_key(b);
    }

    // Practice on or off, for the runs from now on.
    const full_help = 'Between the steps F fills the display, and Escape leaves it.';
    const help_text = {
        false: 'Type an expression and press Enter; then any key performs the next action.\n' +
               'Backspace and Ctrl-U edit the line; Ctrl-D on an empty line ends. ' + full_help,
        true: 'Type an expression and press Enter; then predict each action before it is ' +
              'shown, with the buttons or their keys, or press Space for the answer.\n' +
              'Backspace and Ctrl-U edit the line; Ctrl-D on an empty line ends. ' + full_help
    };
    function set_practice(on) {
        session.practice = on;
        practice_el.setAttribute('aria-pressed', String(on));
        predictions_el.hidden = !on;
        help_el.textContent = help_text[on];
        fit();
    }

    // The switch of practice: the line on the page begins again in the new
    // mode, typed as far as it was: a line of the file is read again, a
    // typed line is typed again with the keys that typed it.
    function toggle_practice() {
        stop_playing();
        set_practice(!session.practice);
        let retype = [];
        if (!session.input) {
            const keys = session.line_keys, end = keys.findIndex(line_end);
            retype = end < 0 ? keys : keys.slice(0, end + 1);
        }
        launch(session.line, retype);
    }

    // One action back: the key Left, as on a terminal. The program goes
    // back itself, keeping what it recorded of each prediction.
    function back() {
        stop_playing();
        give_key(named_keys.ArrowLeft[0]);
    }

    function stop_playing() {
        playing = false;
        clearTimeout(play_timer);
        play_el.textContent = 'Play';
        play_el.setAttribute('aria-pressed', 'false');
    }

    function toggle_play() {
        if (playing) {
            stop_playing();
            return;
        }
        if (!run || run.wait === 'end') return;
        playing = true;
        play_el.textContent = 'Pause';
        play_el.setAttribute('aria-pressed', 'true');
        if (run.wait === 'key') give_key(32);
    }

    // The speed control: a list of the rates, slowest first, each said as it
    // reads.
    for (const rate of play_rates) {
        const option = document.createElement('option');
        option.textContent = rate + (rate === 1 ? ' step a second' : ' steps a second');
        speed_el.appendChild(option);
    }
    speed_el.selectedIndex = play_rates.indexOf(1);

    // The bytes a key press sends to the program, as a terminal would send
    // them, or null for a key the browser keeps (Tab to move between the
    // controls, copying and pasting, and keys with Alt or Meta). The arrows
    // are named by codes of their own (console/web/web_page.h); any other
    // key that sends no byte of its own is -1.
    const named_keys = {Enter: [13], Backspace: [127], Escape: [27], ArrowUp: [-2],
                        ArrowDown: [-3], ArrowRight: [-4], ArrowLeft: [-5]};
    const browser_keys = new Set(['Tab', 'F5', 'F11', 'F12', 'Shift', 'Control', 'Alt',
                                  'AltGraph', 'Meta', 'OS', 'CapsLock', 'NumLock', 'ScrollLock',
                                  'Dead', 'Compose', 'Process', 'Unidentified']);
    const utf8 = new TextEncoder();
    function key_bytes(e) {
        if (e.altKey || e.metaKey || e.isComposing || browser_keys.has(e.key)) return null;
        if (e.ctrlKey) {
            const k = e.key.toLowerCase();
            if (e.shiftKey || k.length !== 1 || k < 'a' || k > 'z' || k === 'c' || k === 'v')
                return null;
            return [k.charCodeAt(0) - 96];
        }
        if (named_keys[e.key]) return named_keys[e.key];
        if ([...e.key].length === 1) return Array.from(utf8.encode(e.key));
        return [-1];
    }

    // Whether a key press belongs to the control of the page that has the
    // focus rather than to the program.
    const slider_keys = new Set(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End',
                                 'PageUp', 'PageDown']);
    function for_control(e) {
        const t = e.target;
        if (t instanceof HTMLSelectElement) return true;
        if (t instanceof HTMLInputElement) return slider_keys.has(e.key);
        return t instanceof HTMLButtonElement && (e.key === 'Enter' || e.key === ' ');
    }

    // Tab goes round the screen and the controls: after the last of them
    // comes the screen again, with no stop on the page itself on the way.
    const focusable = 'button, input, select, textarea, a[href], [tabindex]';
    function tab_round(e) {
        // In full screen, the stops of what it shows.
        const within = document.fullscreenElement || document;
        const stops = [...within.querySelectorAll(focusable)].filter(
            el => el.tabIndex >= 0 && !el.disabled && el.getClientRects().length > 0);
        const i = stops.indexOf(e.target);
        const next = e.shiftKey ? (i === 0 ? stops[stops.length - 1] : null)
                                : (i === stops.length - 1 ? stops[0] : null);
        if (!next) return;
        e.preventDefault();
        next.focus();
    }

    document.addEventListener('keydown', e => {
        if (handouts_el.open) return; // the dialog's keys are its own
        if (e.target === line_input_el && e.key !== 'Tab') return; // its keys make its text
        if (e.key === 'Tab' && !e.altKey && !e.ctrlKey && !e.metaKey) tab_round(e);
        if (e.defaultPrevented || for_control(e)) return;
        if (full_screen_key(e)) {
            e.preventDefault();
            toggle_full_screen();
            return;
        }
        const bytes = key_bytes(e);
        if (!bytes) return;
        e.preventDefault();
        // Left takes the trace one action back: playing on would undo it.
        if (e.key === 'ArrowLeft') stop_playing();
        for (const b of bytes) give_key(b);
    });

    // Full screen: the screen and the panel fill the display, for a
    // projector. The key F toggles it at a key wait, where the program takes
    // no letter f (at a line wait it is typed); Escape leaves it.
    const full_screen_el = document.getElementById('full_screen');
    function full_screen_key(e) {
        if (e.ctrlKey || e.altKey || e.metaKey) return false;
        if (e.key === 'Escape') return document.fullscreenElement !== null;
        return (e.key === 'f' || e.key === 'F') && run !== null && run.wait === 'key';
    }
    function toggle_full_screen() {
        if (document.fullscreenElement) {
            document.exitFullscreen();
            return;
        }
        stage_el.requestFullscreen().catch(
            () => set_notice('The browser did not let the page fill the screen.'));
    }
    document.addEventListener('fullscreenchange', () => {
        const on = document.fullscreenElement === stage_el;
        full_screen_el.setAttribute('aria-pressed', String(on));
        fit();
        screen_el.focus({preventScroll: true});
    });

    // The field for a line, on a touch screen: it brings up the on-screen
    // keyboard, and what is typed in it is typed on the screen. Each change
    // of its text is given to the program as the keys that make the one
    // text the other: Backspace for each byte from the first that differs,
    // then the bytes from there; Enter ends the line and empties it.
    let line_sent = new Uint8Array(0); // the field's text as the program has it
    function clear_line_input() {
        line_input_el.value = '';
        line_sent = new Uint8Array(0);
    }
    line_input_el.addEventListener('input', () => {
        const now = utf8.encode(line_input_el.value);
        let same = 0;
        while (same < now.length && same < line_sent.length && now[same] === line_sent[same]) same++;
        for (let i = same; i < line_sent.length; i++) give_key(127);
        for (const b of now.subarray(same)) give_key(b);
        line_sent = now;
    });
    document.getElementById('typing').addEventListener('submit', e => {
        e.preventDefault();
        clear_line_input();
        give_key(13);
    });
    // A tap on the screen at a line wait types in the field.
    screen_el.addEventListener('click', () => {
        if (matchMedia('(pointer: coarse)').matches && run && run.wait === 'line')
            line_input_el.focus();
    });

    // A pasted line is typed, its line end as Enter; more than one line are
    // the exercises.
    document.addEventListener('paste', e => {
        if (handouts_el.open || e.target instanceof HTMLInputElement) return;
        const text = e.clipboardData.getData('text').replace(/\r\n?/g, '\n');
        e.preventDefault();
        if (text.replace(/\n$/, '').includes('\n')) {
            load_pasted(text);
            screen_el.focus({preventScroll: true});
            return;
        }
        for (const b of utf8.encode(text)) give_key(b === 10 ? 13 : b);
    });

    // The controls give the keyboard back to the screen once used, with the
    // mouse or a key: a key typed next is the program's, Space and Enter
    // included. Tab reaches them again.
    function control(el, what) {
        el.addEventListener('click', () => {
            what();
            screen_el.focus({preventScroll: true});
        });
    }
    control(back_el, back);
    control(next_el, () => give_key(32));
    control(play_el, toggle_play);
    control(practice_el, toggle_practice);
    control(full_screen_el, toggle_full_screen);
    for (const el of prediction_els) control(el, () => give_key(el.dataset.key.charCodeAt(0)));
    control(evaluate_el, () => give_key('e'.charCodeAt(0)));
    control(restart_el, () => {
        stop_playing();
        clear_notice();
        restart();
    });

    // The page goes on in page_tree.js, page_exercises.js, page_results.js and
    // page_links.js: the five files are one function, joined in this order by
    // the build (web/CMakeLists.txt).
