# Writes about `mb` megabytes (default 10) of input lines for the program,
# most of them long, near the 79-byte limit of a line:
#   60 %  correct expressions of 60 to 79 bytes, blanks here and there,
#         parentheses nested up to 6 deep
#   25 %  the same made wrong: a forbidden pair, a foreign byte, a ')' too
#         many or too few, a bad first character
#   10 %  blank lines, empty or of blanks
#    5 %  lines over the limit, 80 to 100 bytes
# The lines are the same on every machine: the random numbers are our own.
#   awk -v mb=10 -f bench/long_lines.awk > input
BEGIN {
    if (mb == "") mb = 10
    seed = 20240601
    operands = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    ops = "+-*/%^"
    bytes = 0
    while (bytes < mb * 1000000) {
        r = rnd(100)
        if (r < 60) line = expression(60 + rnd(20))
        else if (r < 85) line = wrong(expression(58 + rnd(20)))
        else if (r < 95) line = substr("          ", 1, rnd(4) * 3)
        else line = long_line(80 + rnd(21))
        print line
        bytes += length(line) + 1
    }
}

# A number from 0 to n - 1: a multiplicative generator modulo 2^31 - 1,
# exact in the doubles of awk.
function rnd(n) {
    seed = (seed * 48271) % 2147483647
    return int(seed / 2147483647 * n)
}

function pick(s) { return substr(s, rnd(length(s)) + 1, 1) }

# A correct expression of at most len bytes, blanks counted.
function expression(len,    s, depth, want_operand, t) {
    s = ""
    depth = 0
    want_operand = 1
    while (length(s) + depth + 3 < len) {
        if (want_operand) {
            if (depth < 6 && rnd(4) == 0) {
                t = "("
                depth++
            } else {
                t = pick(operands)
                want_operand = 0
            }
        } else if (depth > 0 && rnd(4) == 0) {
            t = ")"
            depth--
        } else {
            t = pick(ops)
            want_operand = 1
        }
        s = s (rnd(8) == 0 ? " " : "") t
    }
    if (want_operand) s = s pick(operands)
    while (depth-- > 0) s = s ")"
    return s
}

# The expression made wrong in one of five ways.
function wrong(s,    at, k) {
    k = rnd(5)
    at = rnd(length(s)) + 1
    if (k == 0) return substr(s, 1, at - 1) pick(ops) pick(ops) substr(s, at)
    if (k == 1) return substr(s, 1, at - 1) pick("$.,=!&") substr(s, at + 1)
    if (k == 2) return s ")"
    if (k == 3) return "(" s
    return pick("+*/)") s
}

# A line of operators and operands too long to take.
function long_line(len,    s) {
    s = pick(operands)
    while (length(s) + 2 <= len) s = s pick(ops) pick(operands)
    return s
}
