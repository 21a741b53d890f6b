#!/usr/bin/env python3
"""CPU time per evaluation of the same workloads in tarvix-cli, calc,
Python's decimal and MPFR, at 15, 100, 1000 and 2000 digits, in one run.

Each tool evaluates a workload K times in one process (K identical lines for
tarvix-cli, a loop in calc's language, a Python loop, a C loop in
bench/mpfr_peer that parses Tarvix's line); a second run with
K = 1 cancels the start-up: per evaluation = (T(K) - T(1)) / (K - 1). T is
the CPU time (user + system) of the child from getrusage(RUSAGE_CHILDREN).
K is chosen so that T(K) - T(1) is about a quarter of a second; each cell is
measured --repeat times, the tools interleaved, and the median reported.
Every evaluation produces the result's decimal text.

PI cold is a fresh process's first PI: --cold-runs fresh processes that
print PI against as many that print 1, the difference per process. Work a
tool does at start-up whether or not PI is asked for is not counted.

    python3 bench/compare_peers.py [--cli build/cli/tarvix-cli]
        [--mpfr build/bench/mpfr_peer]
        [--digits 15,2000] [--only 'SQR(2),1/3'] [--markdown table.md]
"""

import argparse
import os
import resource
import statistics
import subprocess
import sys
import tempfile

LINE_35 = ("(1.5+2.25)*3.75-4.125/5.0625+6.5^3-7.75*8.875/(9.0625+10.5)-11.25^2"
           "+12.125*13.0625/14.5-15.75+16.875*17.0625/18.5^2+19.25-20.125*21.0625/22.5"
           "+1/7-2/9+3/11")


def decimal_expression(line):
    """The 35-operation line with every literal a Decimal and ^ as **."""
    out, number = [], ""
    for c in line + " ":
        if c.isdigit() or c == ".":
            number += c
            continue
        if number:
            out.append(f"D('{number}')")
            number = ""
        out.append("**" if c == "^" else c)
    return "".join(out).strip()


def composed(exponential, expression):
    """e = the given exponential and then the expression in e, both at N + 5
    digits, then rounded to N: one exponential per evaluation, as a careful
    user of decimal would write it."""
    return (f"with localcontext() as c:\n        c.prec += 5\n        e = {exponential}\n"
            f"        r = {expression}\n    s = str(+r)")


# name: Tarvix line, calc expression, decimal statement (None: no such
# function), digits before the point of the result (for calc's epsilon).
WORKLOADS = [
    ("SQR(2)", "SQR(2)", "sqrt(2)", "s = str(D(2).sqrt())", 1),
    ("EXP(1.1)", "EXP(1.1)", "exp(1.1)", "s = str(D('1.1').exp())", 1),
    ("LOG(3)", "LOG(3)", "ln(3)", "s = str(D(3).ln())", 1),
    ("LOG10(2)", "LOG10(2)", "log(2)", "s = str(D(2).log10())", 0),
    ("ARCTAN(0.5)", "ARCTAN(0.5)", "atan(0.5)", None, 0),
    ("ARCSIN(0.3)", "ARCSIN(0.3)", "asin(0.3)", None, 0),
    ("SIN(1)", "SIN(1)", "sin(1)", None, 0),
    ("COS(1)", "COS(1)", "cos(1)", None, 0),
    ("TAN(1)", "TAN(1)", "tan(1)", None, 1),
    ("SINH(0.5)", "SINH(0.5)", "sinh(0.5)", composed("D('0.5').exp()", "(e - 1 / e) / 2"), 0),
    ("TANH(1)", "TANH(1)", "tanh(1)", composed("D(2).exp()", "(e - 1) / (e + 1)"), 0),
    ("2^0.3", "2^0.3", "2^0.3", "s = str(D(2) ** D('0.3'))", 1),
    ("PI cold", "PI", "pi()", None, 1),
    ("1/3", "1/3", "1/3", "s = str(D(1) / D(3))", 0),
    ("35 operations", LINE_35, LINE_35, f"s = str({decimal_expression(LINE_35)})", 3),
    # Exact rational lines, and lines whose true value per-operation rounding
    # misses (each printed right only by an exact or error-bounded evaluation).
    ("INT(3*(1/3))", "INT(3*(1/3))", "int(3*(1/3))", "s = str(int(D(3)*(D(1)/D(3))))", 1),
    ("(1/3)*3-1", "(1/3)*3-1", "(1/3)*3-1", "s = str((D(1)/D(3))*3-1)", -27),
    ("(1+1/7)^20", "(1+1/7)^20", "(1+1/7)^20", "s = str((1+D(1)/D(7))**20)", 2),
    ("(1+1e-20)-1", "(1+1e-20)-1", "(1+1e-20)-1", "s = str((1+D('1e-20'))-1)", -19),
    ("LOG(1+1e-25)", "LOG(1+1e-25)", "ln(1+1e-25)", "s = str((1+D('1e-25')).ln())", -24),
    ("SQR(2)^2-2", "SQR(2)^2-2", "sqrt(2)^2-2", "s = str(D(2).sqrt()**2-2)", 1),
    ("COT(1000*PI/3)", "COT(1000*PI/3)", "cot(1000*pi()/3)", None, 0),
]

TARGET_SECONDS = 0.25


def child_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


class Tool:
    """Runs one tool's process for a workload at a precision, K times."""

    def __init__(self, name):
        self.name = name

    def command(self, workload, digits, count, expression=None):
        """argv and standard input for count evaluations (of expression, if given)."""
        raise NotImplementedError

    def supports(self, workload):
        return True

    def run(self, workload, digits, count, expression=None):
        argv, text = self.command(workload, digits, count, expression)
        before = child_cpu()
        subprocess.run(argv, input=text, stdout=subprocess.DEVNULL, check=True, text=True)
        return child_cpu() - before


class Tarvix(Tool):
    def __init__(self, cli):
        super().__init__("Tarvix")
        self.cli = cli

    def command(self, workload, digits, count, expression=None):
        line = expression or workload[1]
        return [self.cli, "-p", str(digits)], (line + "\n") * count


class Calc(Tool):
    def __init__(self, directory):
        super().__init__("calc")
        self.directory = directory

    def command(self, workload, digits, count, expression=None):
        places = digits - workload[4] + 5
        script = (f'config("mode","sci"),; config("display",{digits - 1}),; config("tilde",0),;\n'
                  f"epsilon(10^-{places}),;\n"
                  f"for (k = 0; k < {count}; k++) print {expression or workload[2]};\n")
        path = os.path.join(self.directory, "workload.cal")
        with open(path, "w") as f:
            f.write(script)
        return ["calc", "-q", "-f", path], ""


class Decimal(Tool):
    def __init__(self):
        super().__init__("decimal")

    def supports(self, workload):
        return workload[3] is not None

    def command(self, workload, digits, count, expression=None):
        statement = f"s = str({expression})" if expression else workload[3]
        program = ("import sys\nfrom decimal import Decimal as D, getcontext, localcontext\n"
                   f"getcontext().prec = {digits}\n"
                   f"for k in range({count}):\n    {statement}\n    sys.stdout.write(s + '\\n')\n")
        return [sys.executable, "-c", program], ""


class Mpfr(Tool):
    def __init__(self, program):
        super().__init__("MPFR")
        self.program = program

    def command(self, workload, digits, count, expression=None):
        return [self.program, str(digits), str(count), expression or workload[1]], ""


def per_evaluation(tool, workload, digits, count):
    return (tool.run(workload, digits, count) - tool.run(workload, digits, 1)) / (count - 1)


def choose_count(tool, workload, digits):
    """K for about TARGET_SECONDS of evaluations, from a probe long enough
    that the start-up's jitter (a few ms) cannot pass for the work."""
    start_up = min(tool.run(workload, digits, 1) for _ in range(3))
    probe = 3
    while True:
        spent = tool.run(workload, digits, probe) - start_up
        if spent > 0.1 or probe >= 100000:
            break
        probe *= 8
    each = max(spent / (probe - 1), 1e-7)
    return max(2, min(200000, int(TARGET_SECONDS / each)))


def pi_cold(tool, workload, digits, runs):
    """Per fresh process: PI printed once against 1 printed once."""
    pi = sum(tool.run(workload, digits, 1) for _ in range(runs))
    one = sum(tool.run(workload, digits, 1, expression="1") for _ in range(runs))
    return (pi - one) / runs


def measure(tools, workload, digits, repeat, cold_runs):
    usable = [t for t in tools if t.supports(workload)]
    samples = {t.name: [] for t in usable}
    if workload[0] == "PI cold":
        for _ in range(repeat):
            for t in usable:
                samples[t.name].append(pi_cold(t, workload, digits, cold_runs))
    else:
        counts = {t.name: choose_count(t, workload, digits) for t in usable}
        for _ in range(repeat):
            for t in usable:
                samples[t.name].append(per_evaluation(t, workload, digits, counts[t.name]))
    return {name: statistics.median(values) for name, values in samples.items()}


def show_time(seconds):
    if seconds is None:
        return "–"
    if seconds <= 0:
        return "below noise"
    if abs(seconds) >= 1e-3:
        return f"{seconds * 1e3:.3g} ms"
    return f"{seconds * 1e6:.3g} µs"


def show_ratio(time, tarvix):
    if time is None or tarvix is None or time <= 0 or tarvix <= 0:
        return ""
    return f" ({tarvix / time:.2g}×)"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--cli", default="build/cli/tarvix-cli", help="the tarvix-cli to measure")
    parser.add_argument("--mpfr", default="build/bench/mpfr_peer",
                        help="the MPFR peer program (no MPFR column when it is missing)")
    parser.add_argument("--digits", default="15,100,1000,2000", help="comma-separated precisions")
    parser.add_argument("--only", help="comma-separated workload names, e.g. 'SQR(2),PI cold'")
    parser.add_argument("--repeat", type=int, default=3, help="interleaved repetitions per cell (3 to 5)")
    parser.add_argument("--cold-runs", type=int, default=10, help="fresh processes per PI cold sample")
    parser.add_argument("--markdown", help="also write the table to this Markdown file")
    args = parser.parse_args()

    workloads = WORKLOADS
    if args.only:
        wanted = [w.strip() for w in args.only.split(",")]
        unknown = set(wanted) - {w[0] for w in WORKLOADS}
        if unknown:
            parser.error("unknown workloads: " + ", ".join(sorted(unknown)) +
                         "; known: " + ", ".join(w[0] for w in WORKLOADS))
        workloads = [w for w in WORKLOADS if w[0] in wanted]
    precisions = [int(d) for d in args.digits.split(",")]

    header = ("| digits | workload | Tarvix | calc (Tarvix/calc) | decimal (Tarvix/decimal) |"
              " MPFR (Tarvix/MPFR) |")
    rows = [header, "|---|---|---|---|---|---|"]
    print(header)
    print(rows[1])
    with tempfile.TemporaryDirectory() as directory:
        tools = [Tarvix(args.cli), Calc(directory), Decimal()]
        if os.access(args.mpfr, os.X_OK):
            tools.append(Mpfr(args.mpfr))
        else:
            print(f"no MPFR column: {args.mpfr} is not there (build the mpfr_peer target)",
                  file=sys.stderr)
        for digits in precisions:
            for workload in workloads:
                times = measure(tools, workload, digits, args.repeat, args.cold_runs)
                tarvix = times.get("Tarvix")
                row = (f"| {digits} | {workload[0]} | {show_time(tarvix)} | "
                       f"{show_time(times.get('calc'))}{show_ratio(times.get('calc'), tarvix)} | "
                       f"{show_time(times.get('decimal'))}{show_ratio(times.get('decimal'), tarvix)} | "
                       f"{show_time(times.get('MPFR'))}{show_ratio(times.get('MPFR'), tarvix)} |")
                rows.append(row)
                print(row, flush=True)
    if args.markdown:
        with open(args.markdown, "w") as f:
            f.write("CPU time per evaluation; in brackets Tarvix's time over the peer's "
                    "(below 1: Tarvix is faster).\n\n" + "\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
