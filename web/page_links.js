// The page, continued from page_results.js within the same function: the
// links to an exercise, the layout that fits the page to its window, and
// the start. It ends the function that page.js begins.

    // ---- Links to an exercise
    //
    // The address's fragment says what the page starts with, in parts
    // joined by &, each at most once:
    //   expr=LINE            LINE typed and Enter pressed: its bytes, those
    //                        other than letters, digits and -_.~!*'() as %XX;
    //                        one line, with no control byte but the tab
    //   exercises=N, seed=S  N exercises (1 to 1000) made from the seed S
    //                        (0 to 2^64 - 1; a new one when left out)
    //   practice             in practice; without it, not
    // expr and exercises do not go together. Anything else is ignored, with
    // a notice, and never taken for more than text.

    // The bytes of a percent-encoded value, characters left as they are
    // taken as UTF-8; null for a % without two hex digits after it.
    function percent_decoded(value) {
        const bytes = [];
        for (let i = 0; i < value.length;) {
            if (value[i] === '%') {
                const hex = value.slice(i + 1, i + 3);
                if (!/^[0-9A-Fa-f]{2}$/.test(hex)) return null;
                bytes.push(parseInt(hex, 16));
                i += 3;
            } else {
                const c = String.fromCodePoint(value.codePointAt(i));
                bytes.push(...utf8.encode(c));
                i += c.length;
            }
        }
        return bytes;
    }
    const plain_in_link = /^[A-Za-z0-9\-_.~!*'()]$/;
    const percent_encoded = bytes => Array.from(bytes, b => {
        const c = String.fromCharCode(b);
        return plain_in_link.test(c) ? c : '%' + b.toString(16).toUpperCase().padStart(2, '0');
    }).join('');
    const in_line = b => b === 9 || (b >= 32 && b !== 127);

    // What a fragment asks for: {expr} the bytes of a line, or {count, seed}
    // (seed undefined when left out), or neither, and {practice}; null when
    // it does not parse; {too_many} the count asked for, a whole number out
    // of the range.
    function read_fragment(fragment) {
        const asked = {practice: false};
        const text = fragment.replace(/^#/, '');
        if (text === '') return asked;
        const seen = new Set();
        for (const part of text.split('&')) {
            const eq = part.indexOf('=');
            const name = eq < 0 ? part : part.slice(0, eq);
            const value = eq < 0 ? null : part.slice(eq + 1);
            if (seen.has(name)) return null;
            seen.add(name);
            if (name === 'practice' && value === null) {
                asked.practice = true;
            } else if (name === 'expr' && value) {
                asked.expr = percent_decoded(value);
                if (!asked.expr || !asked.expr.every(in_line)) return null;
            } else if (name === 'exercises' && value !== null) {
                asked.count = read_count(value);
                if (asked.count === null) return /^[0-9]+$/.test(value) ? {too_many: value} : null;
            } else if (name === 'seed' && value !== null) {
                asked.seed = read_seed(value);
                if (asked.seed === null) return null;
            } else {
                return null;
            }
        }
        if (seen.has('seed') && !seen.has('exercises')) return null;
        if (seen.has('expr') && seen.has('exercises')) return null;
        return asked;
    }

    // Starts the page as the address's fragment says; returns whether it
    // did. A fragment that does not parse changes nothing but the notice.
    function follow_fragment() {
        const asked = read_fragment(location.hash);
        if (!asked || asked.too_many) {
            const said = asked
                ? `asks for ${asked.too_many} exercises, where the page makes 1 to 1000,`
                : 'is not one the page reads (#expr=..., #practice, #exercises=N&seed=S),';
            set_notice(`The part of the address after # ${said} and is ignored.`);
            return false;
        }
        link_line_el.hidden = true;
        if (asked.practice !== session.practice) set_practice(asked.practice);
        if (asked.count !== undefined) {
            load_generated(Number(asked.count), asked.seed ?? random_seed());
        } else {
            source_el.value = '';
            load_source();
        }
        if (asked.expr) {
            linked_line = asked.expr;
            for (const b of [...asked.expr, 13]) give_key(b);
        }
        return true;
    }
    // No element's id is a name of the fragment's, so that the browser
    // takes none of them for the fragment's target; the keys go to the
    // screen all the same once the fragment is read.
    window.addEventListener('hashchange', () => {
        follow_fragment();
        screen_el.focus({preventScroll: true});
    });

    // The line of the exercise on the page: of the lines read so far, typed
    // or from the file, the last that is not blank; null when there is none.
    function current_line() {
        let lines = session.typed_lines;
        if (session.input) {
            lines = [];
            for (let i = 0; i <= session.line && i < session.line_at.length; i++) {
                const end = i + 1 < session.line_at.length ? session.line_at[i + 1] - 1
                                                           : session.input.length;
                let line = session.input.subarray(session.line_at[i], end);
                if (line.at(-1) === 13) line = line.subarray(0, line.length - 1);
                lines.push(line);
            }
        }
        for (let i = lines.length - 1; i >= 0; i--)
            if (!blank(lines[i])) return lines[i];
        return null;
    }

    // The address of the exercise on the page and its mode: the set of
    // exercises made from a seed, or the line of the exercise; practice.
    function current_link() {
        const parts = [];
        if (loaded_source === generated_entry) {
            parts.push('exercises=' + generated.count, 'seed=' + generated.seed);
        } else {
            const line = current_line();
            // A line with a control byte has no link: it could not be read.
            if (line && line.every(in_line)) parts.push('expr=' + percent_encoded(line));
        }
        if (session.practice) parts.push('practice');
        return location.href.replace(/#.*$/, '') + (parts.length ? '#' + parts.join('&') : '');
    }

    // Shows the link under the controls, and copies it where the browser
    // lets the page write to the clipboard.
    async function show_link() {
        const address = current_link();
        link_text_el.href = address;
        link_text_el.textContent = address;
        link_said_el.textContent = 'The link to this:';
        link_line_el.hidden = false;
        try {
            await navigator.clipboard.writeText(address);
            link_said_el.textContent = 'Copied the link to this:';
        } catch {
            link_said_el.textContent = 'The link to this, to copy:';
        }
    }
    control(document.getElementById('link'), show_link);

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
    // which the controls above the screen and the screen fit, but never
    // smaller than the smallest that reads well: in a window too small for
    // that the page scrolls instead. The panel is beside the screen unless
    // that would make the cell smaller than the smallest for the panel there.
    // Below the screen the panel is as wide as the screen or as its own
    // columns, within the window, its line no smaller than the screen's and,
    // where the window lets the columns fit, than the smallest for the panel
    // there; the step's title and sentences, its first lines, fit with the
    // screen. The controls stand above it all, so that they stay in place
    // whatever the length of the sentences.
    const panel_cols = 40;   // the table's 38 characters and a margin on either side
    const least_h = 12;      // the smallest cell that reads well
    const beside_min_h = 16; // the smallest cell with the panel beside the screen
    const below_min_h = 18;  // the smallest line of the panel below the screen
    const stage_gap = 16;    // between the screen and the panel (#stage)
    const full_margin = 12;  // round the stage in full screen
    const step_lines = 10;   // the step's title and its longest sentences, below the screen
    let panel_line_h = 20;
    function fit() {
        const stage_style = getComputedStyle(stage_el);
        // The stage's padding, and the screen's ring on either side.
        const room_w = document.documentElement.clientWidth - parseFloat(stage_style.paddingLeft) -
                       parseFloat(stage_style.paddingRight) - 8;
        // The controls above the stage and its padding below; in full screen
        // the stage alone, with a margin all round.
        const full = document.fullscreenElement === stage_el;
        const above = stage_el.getBoundingClientRect().top + window.scrollY;
        const room_h = full ? window.innerHeight - 2 * full_margin
                            : window.innerHeight - above - parseFloat(stage_style.paddingBottom);
        const by_h = Math.floor(room_h / rows);
        const alone = Math.max(least_h, Math.min(by_h, Math.floor(room_w / (cols * width_ratio))));
        const beside = Math.min(Math.max(least_h, by_h),
                                Math.floor((room_w - stage_gap) / ((cols + panel_cols) * width_ratio)));
        const place = beside >= Math.min(alone, beside_min_h) ? 'beside' : 'below';
        let h = place === 'beside' ? beside : alone;
        let width;
        if (place === 'beside') {
            panel_line_h = h;
            width = panel_cols * width_ratio * h;
        } else {
            const fitting = Math.floor(room_w / (panel_cols * width_ratio));
            const line_for = h => Math.max(h, Math.min(below_min_h, fitting));
            const fits = (h, line) => rows * h + stage_gap + step_lines * line <= room_h;
            while (h > least_h && !fits(h, line_for(h))) h--;
            panel_line_h = line_for(h);
            while (panel_line_h > h && !fits(h, panel_line_h)) panel_line_h--;
            width = Math.min(room_w, Math.max(cols * width_ratio * h,
                                              panel_cols * width_ratio * panel_line_h));
        }
        screen_el.style.setProperty('--cell-h', h + 'px');
        // In full screen the screen stands in the middle of the display, the
        // panel beside it at least as high as it.
        stage_el.style.paddingTop = full
            ? Math.max(full_margin, (window.innerHeight - rows * h) / 2) + 'px' : '';
        panel_el.style.minHeight = full ? screen_el.offsetHeight + 'px' : '';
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

    fit();
    screen_el.focus({preventScroll: true});
    set_input(null);
    if (!follow_fragment()) restart();
})();
