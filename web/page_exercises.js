// The page, continued from page.js within the same function: the exercise
// list, the runs that write a text instead of showing screens (jobs), and
// the handouts.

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
    function load_source() {
        loaded_source = source_el.value;
        const example = ipn_examples.find(e => e.name === loaded_source);
        set_input(loaded_source === generated_entry ? generated.bytes
                  : loaded_source === pasted_entry ? pasted.bytes
                  : example ? latin1(example.text) : null);
        stop_playing();
        clear_notice();
        link_line_el.hidden = true;
        linked_line = null;
        restart();
    }
    // A list to choose from: Enter, or a click on an entry, is the choice,
    // and gives the keys back to the screen; the keys that move within the
    // closed list change its entry, and are no choice yet.
    function list_choice(el, chosen) {
        let keyed = false; // the list's entry changes with a key pressed on it
        el.addEventListener('keydown', e => {
            if (e.key === 'Enter') {
                e.preventDefault();
                chosen();
                screen_el.focus({preventScroll: true});
                return;
            }
            // The list changes its entry after the key's own handlers,
            // within the same task.
            keyed = true;
            setTimeout(() => (keyed = false));
        });
        el.addEventListener('change', () => {
            if (keyed) return;
            chosen();
            screen_el.focus({preventScroll: true});
        });
    }
    list_choice(source_el, load_source);
    // The speed applies at once: Play reads it at each step.
    list_choice(speed_el, () => {});
    source_el.addEventListener('blur', () => {
        if (source_el.value !== loaded_source) load_source();
    });

    // The notice under the controls: what became of a run for a handout, or
    // of the address's fragment.
    const set_notice = text => notice_el.replaceChildren(text);
    const clear_notice = () => notice_el.replaceChildren();

    // Runs the program for a job (see the top) and returns the bytes it
    // wrote. lines: the bytes of the lines of a handout, or null.
    function run_job(job) {
        const parts = [];
        let size = 0;
        const page = {
            job,
            lines: () => job.lines,
            write(heap, at, n) {
                parts.push(heap.slice(at, at + n));
                size += n;
            }
        };
        create_ipn({page, onAbort: what => set_notice('The program stopped: ' + what)});
        const out = new Uint8Array(size);
        let k = 0;
        for (const part of parts) {
            out.set(part, k);
            k += part.length;
        }
        return out;
    }

    // A seed, a whole number of 64 bits (a BigInt), as a job takes it.
    const seed_halves = seed => ({seed_low: Number(seed & 0xffffffffn),
                                  seed_high: Number(seed >> 32n)});
    function random_seed() {
        const h = crypto.getRandomValues(new Uint32Array(2));
        return (BigInt(h[0]) << 32n) | BigInt(h[1]);
    }

    // Decimal digits, no sign, for a whole number from min to max (BigInts):
    // the number as a BigInt, or null for anything else.
    function whole_number(text, min, max) {
        if (!/^[0-9]{1,20}$/.test(text)) return null;
        const n = BigInt(text);
        return n >= min && n <= max ? n : null;
    }
    // As the command line takes them with --exercises and --seed.
    const read_count = text => whole_number(text, 1n, 1000n);
    const read_seed = text => whole_number(text, 0n, (1n << 64n) - 1n);

    // A set of exercises made from a seed, as the command line's --exercises
    // makes them: once made, an entry of the exercise list, loaded.
    const generated_entry = 'generated';
    let generated = null; // {count, seed, bytes}: the set of that entry
    function load_generated(count, seed) {
        const bytes = run_job({what: 'exercises', count, ...seed_halves(seed), lines: null});
        generated = {count, seed, bytes};
        load_entry(generated_entry, `${count} exercises, seed ${seed}`);
    }

    // Lines pasted, more than one: the exercise list's entry of them, loaded,
    // as a file of them would be.
    const pasted_entry = 'pasted';
    let pasted = null; // {count, bytes}: the lines of that entry, count those not blank
    function load_pasted(text) {
        const bytes = utf8.encode(text);
        const count = text.split('\n').filter(l => !blank(utf8.encode(l))).length;
        pasted = {count, bytes};
        load_entry(pasted_entry, `${count} lines pasted`);
        set_notice(`The ${count} lines pasted are the exercises now, as a file of them would be; ` +
                   'a paste of one line is typed.');
    }

    // Puts the entry value in the exercise list under label, and loads it.
    function load_entry(value, label) {
        let option = [...source_el.options].find(o => o.value === value);
        if (!option) {
            option = document.createElement('option');
            option.value = value;
            source_el.appendChild(option);
        }
        option.textContent = label;
        source_el.value = value;
        load_source();
    }

    // The bytes the engine takes for white space.
    const white = new Set([9, 10, 11, 12, 13, 32]);
    const blank = line => line.every(b => white.has(b));

    // ---- Handouts

    const count_el = document.getElementById('new_count');
    const seed_el = document.getElementById('new_seed');
    const of_new_el = document.getElementById('of_new');
    const here_text_el = document.getElementById('here_text');
    const handouts_notice_el = document.getElementById('handouts_notice');
    seed_el.value = String(random_seed());

    // The lines typed and read that are not blank.
    const typed_count = () => session.typed_lines.filter(l => !blank(l)).length;

    // What the lines on the page are, for the dialog.
    function here_text() {
        if (loaded_source === generated_entry)
            return `the ${generated.count} exercises of seed ${generated.seed} on the page`;
        if (loaded_source === pasted_entry) return `the ${pasted.count} lines pasted`;
        if (session.input) return 'the exercises of ' + loaded_source;
        const n = typed_count();
        return n ? `the lines typed so far (${n})` : 'the lines typed so far: none yet';
    }

    // The job's lines for the lines on the page: the set loaded, made again
    // from its seed, the exercise file whole, or the lines typed so far.
    function lines_here() {
        if (loaded_source === generated_entry)
            return {count: generated.count, ...seed_halves(generated.seed), lines: null};
        if (session.input) return {count: -1, lines: session.input};
        const lines = session.typed_lines;
        const text = new Uint8Array(lines.reduce((n, l) => n + l.length + 1, 0));
        let k = 0;
        for (const line of lines) {
            text.set(line, k);
            k += line.length;
            text[k++] = 10;
        }
        return {count: -1, lines: text};
    }

    // The new exercises the dialog asks for, as a job's lines, or null when
    // its fields do not say a count and a seed.
    function lines_new() {
        const count = read_count(count_el.value.trim()), seed = read_seed(seed_el.value.trim());
        if (count === null || seed === null) {
            handouts_notice_el.textContent =
                'How many: a whole number from 1 to 1000; the seed: a whole number of up to 20 digits.';
            return null;
        }
        return {count: Number(count), seed};
    }

    // Makes the handout (what: 'worksheet' or 'key') and opens it as a
    // document in a new tab, to print or save; where the browser opens none,
    // it is saved as a file. Its address stays valid while the page is open,
    // so that the tab can save it or load it again.
    function make_handout(what) {
        let job;
        if (of_new_el.checked) {
            const n = lines_new();
            if (!n) return;
            job = {count: n.count, ...seed_halves(n.seed), lines: null};
        } else {
            job = lines_here();
        }
        const bytes = run_job({what, ...job});
        const url = URL.createObjectURL(new Blob([bytes], {type: 'text/html;charset=utf-8'}));
        const name = what === 'key' ? 'the answer key' : 'the worksheet';
        if (window.open(url, '_blank')) {
            handouts_notice_el.textContent = `Opened ${name} in a new tab: print or save it there.`;
            return;
        }
        const a = document.createElement('a');
        a.href = url;
        a.download = what === 'key' ? 'answer-key.html' : 'worksheet.html';
        a.click();
        handouts_notice_el.textContent = `Saved ${name} as ${a.download}.`;
    }

    // The lines on the page are offered when there are some: a handout of
    // none would be an empty sheet.
    const of_here_el = document.getElementById('of_here');
    handouts_button_el.addEventListener('click', () => {
        here_text_el.textContent = here_text();
        of_here_el.disabled = !session.input && loaded_source !== generated_entry && !typed_count();
        if (of_here_el.disabled) of_new_el.checked = true;
        handouts_notice_el.textContent = '';
        handouts_el.showModal();
    });
    handouts_el.addEventListener('close', () => screen_el.focus({preventScroll: true}));
    for (const el of [count_el, seed_el]) el.addEventListener('input', () => (of_new_el.checked = true));
    document.getElementById('worksheet').addEventListener('click', () => make_handout('worksheet'));
    document.getElementById('answer_key').addEventListener('click', () => make_handout('key'));
    document.getElementById('handouts_close').addEventListener('click', () => handouts_el.close());
    document.getElementById('new_load').addEventListener('click', () => {
        const n = lines_new();
        if (!n) return;
        handouts_el.close();
        load_generated(n.count, n.seed);
    });
