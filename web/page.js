// The page around the program: the grid that shows the screen, the keys
// typed on the page, the controls, and the runs of the program.
//
// Each run is a fresh instance of the program made by create_ipn, so every
// run starts from the power-on state. The program reaches the page through
// Module.page (console/web/web_page.cpp): it hands over every row that
// changed, the teaching panel's text when it changed, and the cursor, says
// when it begins to read a line, takes the keys ready with keys_ready, waits
// for a key with key(kind) when there are none, and says end() when its
// input has ended. The panel's words are the program's; the page only
// places them, as the terminal display does.
//
// The engine is deterministic, so Back needs no saved states: it starts a
// run at the beginning of the line that holds the action before the last and
// replays that line's keys but the last. The program takes the keys to
// replay, and keys typed ahead such as a paste, in batches without waiting
// (keys_ready), so that a long line costs a copy, not a wait for each byte.
'use strict';
(function () {
    const rows = 25, cols = 80;
    const wait_kinds = ['key', 'line']; // what key(kind) waits for
    // Actions a second while playing, chosen with the speed control: faster
    // to the right.
    const play_rates = [0.2, 0.3, 0.5, 0.75, 1, 1.5, 2, 3, 5, 10];

    const screen_el = document.getElementById('screen');
    const status_el = document.getElementById('status');
    const back_el = document.getElementById('back');
    const play_el = document.getElementById('play');
    const speed_el = document.getElementById('speed');
    const speed_text_el = document.getElementById('speed_text');
    const restart_el = document.getElementById('restart');
    const source_el = document.getElementById('source');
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
        parts.step.textContent = p.step;
        set_text(parts.keys_title, p.keys.length ? p.keys[0] : '');
        set_text(parts.keys, p.keys.slice(1).join('\n'));
        show_mark();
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

    // The session: what the program reads, every key it has taken since the
    // last restart, and where each line it began to read starts in them.
    const session = {
        input: null,   // the bytes of the exercise file, or null: lines are typed
        line_at: [0],  // the offset in input of each line
        keys: [],      // the keys taken, in order
        line_starts: [] // {keys, line}: keys taken before the program began to read line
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

    // Starts a run at the beginning of the line given by start, that replays
    // the keys the session took from there on.
    function launch(start) {
        const r = {
            start,
            replay: session.keys.slice(start.keys),
            taken: 0,        // keys this run has taken
            lines_begun: 0,  // lines this run has begun to read
            resolve: null,   // gives a key to the waiting program
            wait: ''
        };
        run = r;
        pending.keys = [];
        pending.at = 0;
        // The versions of the panel count anew in each run; the panel shows
        // the last run's until this one hands its own over.
        model_panel = null;
        panel_drawn = true;
        clearTimeout(play_timer);
        const current = () => run === r;
        r.page = {
            // The bytes the program reads from, starting at its first line.
            lines() {
                if (!session.input) return null;
                if (start.line >= session.line_at.length) return new Uint8Array(0);
                return session.input.subarray(session.line_at[start.line]);
            },
            line_begins() {
                if (!current()) return;
                session.line_starts.push({keys: start.keys + r.taken,
                                          line: start.line + r.lines_begun});
                r.lines_begun++;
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
            // Copies into heap from at the keys left to replay, or else those
            // typed ahead: at most max, and none after one that can end a
            // line. Each typed-ahead key counts as a wait, as if the program
            // had waited for it.
            keys_ready(heap, at, max) {
                if (!current()) return 0;
                let n = 0, k = 0;
                if (r.taken < r.replay.length) {
                    while (n < max && r.taken < r.replay.length && !line_end(k))
                        k = heap[at + n++] = r.replay[r.taken++];
                    return n;
                }
                while (n < max && pending.at < pending.keys.length && !line_end(k)) {
                    k = heap[at + n++] = pending.keys[pending.at++];
                    session.keys.push(k);
                }
                if (pending.at === pending.keys.length) {
                    pending.keys = [];
                    pending.at = 0;
                }
                r.taken += n;
                waits += n;
                return n;
            },
            key(kind) {
                if (!current()) return new Promise(() => {});
                return wait_here(r, kind);
            },
            // Some bytes did not fit the line since the last wait. A bell
            // for bytes replayed would tell of what was typed before.
            bell() {
                if (current() && r.taken > r.replay.length) ring_bell();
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
                play_timer = setTimeout(() => give_key(32), 1000 / play_rates[speed_el.value]);
        });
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
        session.keys.push(k);
        document.body.dataset.wait = '';
        resolve(k);
    }

    // Shows where the run stands: what it waits for, the controls, the status.
    function show_state(r) {
        document.body.dataset.wait = r.wait;
        back_el.disabled = session.keys.length === 0;
        set_status(r.wait === 'key' ? 'Any key: the next action.'
                   : r.wait === 'line' ? 'Type an expression and press Enter.'
                   : r.wait === 'end' ? 'The input has ended: Restart begins again.' : '');
    }

    function set_status(text) {
        if (status_el.textContent !== text) status_el.textContent = text;
    }

    function restart() {
        session.keys = [];
        session.line_starts = [];
        launch({keys: 0, line: 0});
    }

    // One action back: the screen before the last key the program took.
    function back() {
        if (session.keys.length === 0) return;
        session.keys.pop();
        const n = session.keys.length;
        const i = session.line_starts.findLastIndex(s => s.keys <= n);
        const start = i >= 0 ? session.line_starts[i] : {keys: 0, line: 0};
        // The run records this line's start again, and those after it.
        session.line_starts.length = Math.max(i, 0);
        launch(start);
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

    function show_speed() {
        const rate = play_rates[speed_el.value], one = rate === 1;
        speed_text_el.textContent = rate + (one ? ' step/s' : ' steps/s');
        speed_el.setAttribute('aria-valuetext', rate + (one ? ' step a second' : ' steps a second'));
    }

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
        const stops = [...document.querySelectorAll(focusable)].filter(
            el => el.tabIndex >= 0 && !el.disabled && el.getClientRects().length > 0);
        const i = stops.indexOf(e.target);
        const next = e.shiftKey ? (i === 0 ? stops[stops.length - 1] : null)
                                : (i === stops.length - 1 ? stops[0] : null);
        if (!next) return;
        e.preventDefault();
        next.focus();
    }

    document.addEventListener('keydown', e => {
        if (e.key === 'Tab' && !e.altKey && !e.ctrlKey && !e.metaKey) tab_round(e);
        if (e.defaultPrevented || for_control(e)) return;
        const bytes = key_bytes(e);
        if (!bytes) return;
        e.preventDefault();
        // Left takes the trace one action back: playing on would undo it.
        if (e.key === 'ArrowLeft') stop_playing();
        for (const b of bytes) give_key(b);
    });

    // Pasted text is typed, a line end as Enter.
    document.addEventListener('paste', e => {
        if (e.target instanceof HTMLInputElement) return;
        const text = e.clipboardData.getData('text').replace(/\r\n?/g, '\n');
        e.preventDefault();
        for (const b of utf8.encode(text)) give_key(b === 10 ? 13 : b);
    });

    // The controls give the keyboard back to the screen after a click.
    function control(el, what) {
        el.addEventListener('click', e => {
            what();
            if (e.detail > 0) screen_el.focus(); // a click, not a key on the button
        });
    }
    control(back_el, () => {
        stop_playing();
        back();
    });
    control(play_el, toggle_play);
    control(restart_el, () => {
        stop_playing();
        restart();
    });
    speed_el.addEventListener('input', show_speed);

    const latin1 = text => Uint8Array.from(text, c => c.charCodeAt(0));
    for (const example of ipn_examples) {
        const option = document.createElement('option');
        option.value = option.textContent = example.name;
        source_el.appendChild(option);
    }

    // The exercise list loads its entry only once it is chosen: with Enter,
    // a click on the entry, or by leaving the list on another entry than the
    // one loaded. The keys that move within the closed list change its entry
    // at once, and so are no choice.
    let loaded_source = source_el.value;
    let source_keyed = false; // the list's entry changes with a key pressed on it
    function load_source() {
        loaded_source = source_el.value;
        const example = ipn_examples.find(e => e.name === loaded_source);
        set_input(example ? latin1(example.text) : null);
        stop_playing();
        restart();
    }
    source_el.addEventListener('keydown', e => {
        if (e.key === 'Enter') {
            e.preventDefault();
            load_source();
            screen_el.focus();
            return;
        }
        // The list changes its entry after the key's own handlers, within
        // the same task.
        source_keyed = true;
        setTimeout(() => (source_keyed = false));
    });
    source_el.addEventListener('change', () => {
        if (source_keyed) return;
        load_source();
        screen_el.focus();
    });
    source_el.addEventListener('blur', () => {
        if (source_el.value !== loaded_source) load_source();
    });

    // The width of a cell for each pixel of its height, in the screen's font.
    function cell_width_ratio() {
        const probe = document.createElement('span');
        probe.textContent = 'M'.repeat(cols);
        screen_el.style.setProperty('--cell-h', '100px');
        screen_el.appendChild(probe);
        const ratio = probe.getBoundingClientRect().width / cols / 100;
        probe.remove();
        return ratio;
    }
    const width_ratio = cell_width_ratio();

    // The grid fills the window: the largest cell of whole pixels high with
    // which the screen and the controls below it fit, but never smaller than
    // the smallest that reads well: in a window too small for that the page
    // scrolls instead. The panel is beside the screen unless that would make
    // the cell smaller than the smallest for the panel there. Below the
    // screen the panel is as wide as the screen or as its own columns,
    // within the window, its line no smaller than the screen's and, where the
    // window lets the columns fit, than the smallest for the panel there.
    const panel_cols = 40;   // the table's 38 characters and a margin on either side
    const least_h = 12;      // the smallest cell that reads well
    const beside_min_h = 16; // the smallest cell with the panel beside the screen
    const below_min_h = 18;  // the smallest line of the panel below the screen
    const stage_gap = 16;    // between the screen and the panel beside it (#stage)
    let panel_line_h = 20;
    function fit() {
        const stage_style = getComputedStyle(stage_el);
        // The stage's padding, and the screen's ring on either side.
        const room_w = document.documentElement.clientWidth - parseFloat(stage_style.paddingLeft) -
                       parseFloat(stage_style.paddingRight) - 8;
        const below = document.getElementById('controls').offsetHeight +
                      status_el.offsetHeight + document.getElementById('help').offsetHeight;
        const by_h = Math.floor((window.innerHeight - below - 40) / rows);
        const alone = Math.max(least_h, Math.min(by_h, Math.floor(room_w / (cols * width_ratio))));
        const beside = Math.min(Math.max(least_h, by_h),
                                Math.floor((room_w - stage_gap) / ((cols + panel_cols) * width_ratio)));
        const place = beside >= Math.min(alone, beside_min_h) ? 'beside' : 'below';
        const h = place === 'beside' ? beside : alone;
        let width;
        if (place === 'beside') {
            panel_line_h = h;
            width = panel_cols * width_ratio * h;
        } else {
            const fitting = Math.floor(room_w / (panel_cols * width_ratio));
            panel_line_h = Math.max(h, Math.min(below_min_h, fitting));
            width = Math.min(room_w, Math.max(cols * width_ratio * h,
                                              panel_cols * width_ratio * panel_line_h));
        }
        screen_el.style.setProperty('--cell-h', h + 'px');
        panel_el.style.setProperty('--line-h', panel_line_h + 'px');
        panel_el.style.width = width + 'px';
        stage_el.dataset.place = place;
        // A screen wider than the window starts at its left edge, the panel
        // below it too, within the window.
        stage_el.dataset.wide = String(cols * width_ratio * h > room_w);
        expression_cells = null;
        expression_start = -1;
        show_mark();
    }
    window.addEventListener('resize', fit);

    show_speed();
    fit();
    screen_el.focus();
    set_input(null);
    restart();
})();
