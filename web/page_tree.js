// The page, continued from page.js within the same function: the drawing
// of the expression tree beside the screen. page_exercises.js goes on.

    // The expression tree the program shows, read back from its Polish
    // notation (each operator before its two operands), drawn as the
    // handouts draw it: the nodes a column apart in the order of the infix,
    // the levels a row apart, the nodes written root first; under it the
    // three notations, each named. "" hides it.
    const tree_el = document.getElementById('panel_tree');
    const svg_ns = 'http://www.w3.org/2000/svg';
    function draw_tree(polish) {
        if (tree_el.dataset.polish === polish) return;
        tree_el.dataset.polish = polish;
        tree_el.hidden = polish === '';
        if (polish === '') return tree_el.replaceChildren();
        let at = 0, column = 0, levels = 0;
        const read = level => {
            const n = {symbol: polish[at++], level};
            if ('+-*/%^'.includes(n.symbol)) n.left = read(level + 1), n.right = read(level + 1);
            return n;
        };
        const root = read(0);
        const place = n => {
            if (n.left) place(n.left);
            n.column = column++;
            levels = Math.max(levels, n.level + 1);
            if (n.right) place(n.right);
        };
        place(root);
        const step_x = 22, step_y = 36, margin = 14;
        const x = n => margin + n.column * step_x, y = n => margin + n.level * step_y;
        const add = (parent, name, attributes) => {
            const e = document.createElementNS(svg_ns, name);
            for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
            return parent.appendChild(e);
        };
        const svg = document.createElementNS(svg_ns, 'svg');
        svg.setAttribute('viewBox', `0 0 ${2 * margin + (column - 1) * step_x} ` +
                                    `${2 * margin + (levels - 1) * step_y}`);
        svg.setAttribute('role', 'img');
        svg.setAttribute('aria-label', 'The expression tree of ' + polish);
        const branches = add(svg, 'g', {}), nodes = add(svg, 'g', {});
        const draw = n => {
            for (const c of n.left ? [n.left, n.right] : [])
                add(branches, 'path', {d: `M${x(n)} ${y(n)} L${x(c)} ${y(c)}`});
            add(nodes, 'circle', {cx: x(n), cy: y(n), r: 10});
            add(nodes, 'text', {x: x(n), y: y(n) + 5, class: n.left ? 'operator' : 'leaf'})
                .textContent = n.symbol;
            if (n.left) draw(n.left), draw(n.right);
        };
        draw(root);
        const infix = n => (n.left ? `(${infix(n.left)}${n.symbol}${infix(n.right)})` : n.symbol);
        const postfix = n => (n.left ? postfix(n.left) + postfix(n.right) : '') + n.symbol;
        const forms = document.createElement('pre');
        forms.textContent = `Infix, fully parenthesised: ${infix(root)}\n` +
                            `Polish notation: ${polish}\nInverse Polish notation: ${postfix(root)}`;
        const caption = document.createElement('figcaption');
        caption.appendChild(forms);
        tree_el.replaceChildren(svg, caption);
    }
