// The page, continued from page_exercises.js within the same function: the
// results of practice. Each run of practice hands over the rows of the
// results file as the command line's --results writes them, one an
// exercise as it ends; the page keeps them, and "Save results" downloads
// them as that file, the header first, for the teacher's --class-report.
// The student's name is asked for once, at the first save, and kept in the
// page's own storage for the runs and the saves after it; the rows are kept
// in the tab's, so that a reload loses none and a new tab starts afresh.

    const results_controls_el = document.getElementById('results_controls');
    const save_results_el = document.getElementById('save_results');
    const name_dialog_el = document.getElementById('results_name');
    const name_form_el = document.getElementById('results_name_form');
    const name_input_el = document.getElementById('student_name');
    const name_notice_el = document.getElementById('results_name_notice');
    const name_key = 'ipn.student', rows_key = 'ipn.results';
    const name_bytes_max = 200; // as the command line's --student takes it

    // The header the program writes first, and the rows of every run of
    // practice in the tab so far, each with the name its run was given.
    const results = kept_results();
    results_controls_el.hidden = results.rows.length === 0;
    function kept_results() {
        try {
            const kept = JSON.parse(sessionStorage.getItem(rows_key));
            if (typeof kept.header === 'string' && Array.isArray(kept.rows)) return kept;
        } catch {}
        return {header: '', rows: []};
    }
    function keep_results() {
        try {
            sessionStorage.setItem(rows_key, JSON.stringify(results));
        } catch {}
    }

    // The name kept in the page's storage, "" when there is none (or the
    // browser keeps no storage for the page).
    function stored_name() {
        try {
            return localStorage.getItem(name_key) || '';
        } catch {
            return '';
        }
    }
    function store_name(name) {
        try {
            localStorage.setItem(name_key, name);
        } catch {}
    }

    // A field of a row as the program writes it: in double quotes, each
    // quote doubled, when it holds a comma, a quote or a line end.
    const csv_field = s => (/[",\r\n]/.test(s) ? '"' + s.replace(/"/g, '""') + '"' : s);

    // The set the lines of a run that starts at line make, as the program
    // names it in the summary and the rows: a generated set by its count and
    // seed (the program says them as the command line does), an exercise
    // file by its name; and the number of the run's first exercise, after
    // the lines before it that are not blank (a blank line is no exercise).
    function set_of_lines(line) {
        const before = session.input
            ? session.line_at.slice(0, line).map((at, i) => session.input.subarray(
                  at, i + 1 < session.line_at.length ? session.line_at[i + 1] : undefined))
            : session.typed_lines.slice(0, line);
        const first = 1 + before.filter(l => !blank(l)).length;
        if (loaded_source === generated_entry)
            return {first, count: generated.count, ...seed_halves(generated.seed)};
        if (loaded_source === pasted_entry) return {first, name: 'lines pasted'};
        if (session.input) return {first, name: loaded_source};
        return {first, name: 'lines typed'};
    }

    // Gives the page of a run from line what the program reads of the
    // results at its start, and keeps the rows it hands over (the first is
    // the header).
    function take_results(page, line) {
        const student = stored_name();
        let header_taken = false;
        page.student = student;
        page.set = set_of_lines(line);
        page.result = (heap, at, n) => {
            const text = new TextDecoder().decode(heap.subarray(at, at + n));
            if (!header_taken) {
                results.header = text;
                header_taken = true;
                return;
            }
            results.rows.push({student, text});
            keep_results();
            results_controls_el.hidden = false;
        };
    }

    // The file as --results writes it, under the name given: rows made
    // before there was a name (their student field empty) take it now.
    function results_text(name) {
        const rows = results.rows.map(r => (r.student === '' ? csv_field(name) + r.text : r.text));
        return results.header + rows.join('');
    }

    // Downloads the results under the name, as a .csv file.
    function download_results(name) {
        const blob = new Blob([results_text(name)], {type: 'text/csv'});
        const a = document.createElement('a');
        a.href = URL.createObjectURL(blob);
        const file_name = name.replace(/[^A-Za-z0-9._-]+/g, '_') || 'student';
        a.download = 'ipn-results-' + file_name + '.csv';
        document.body.appendChild(a);
        a.click();
        a.remove();
        setTimeout(() => URL.revokeObjectURL(a.href), 1000);
        const n = results.rows.length;
        set_notice(`The results of ${n} exercise${n === 1 ? '' : 's'} for ${name} are saved ` +
                   `as ${a.download}.`);
    }

    // Save results: at once under the name kept, or after asking for it.
    function save_results() {
        const name = stored_name();
        if (name) {
            download_results(name);
            screen_el.focus({preventScroll: true});
            return;
        }
        name_notice_el.textContent = '';
        name_input_el.value = '';
        name_dialog_el.showModal();
        name_input_el.focus();
    }

    // The name cut to the bytes the command line takes, at a character.
    function cut_name(name) {
        while (utf8.encode(name).length > name_bytes_max) name = name.slice(0, -1);
        return name;
    }

    name_form_el.addEventListener('submit', e => {
        e.preventDefault();
        const name = cut_name(name_input_el.value.trim());
        if (!name) {
            name_notice_el.textContent = 'Type your name: the teacher reads it in the results.';
            return;
        }
        store_name(name);
        name_dialog_el.close();
        download_results(name);
    });
    document.getElementById('results_name_cancel').addEventListener('click',
                                                                     () => name_dialog_el.close());
    name_dialog_el.addEventListener('close', () => screen_el.focus({preventScroll: true}));
    // The dialog's keys and pastes are its own, not the program's.
    for (const kind of ['keydown', 'paste'])
        name_dialog_el.addEventListener(kind, e => e.stopPropagation());
    save_results_el.addEventListener('click', save_results);
