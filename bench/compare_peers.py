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

--baseline adds a column for another build of tarvix-cli (an older commit),
measured the same way and interleaved with the others, with the new build's
time over it; --no-peers leaves calc, decimal and MPFR out. --instructions
measures only the Tarvix builds, in instructions per line from valgrind's
callgrind (Ir of K lines less Ir of one line, over K - 1): stable on a
shared machine where CPU time is not.
A line's re-evaluations with more guard limbs are part of its time.

    python3 bench/compare_peers.py [--cli build/cli/tarvix-cli]
        [--mpfr build/bench/mpfr_peer] [--baseline old/build/cli/tarvix-cli]
        [--no-peers] [--instructions] [--digits 15,2000] [--only 'SQR(2),1/3']
        [--line 'LOG(1/3)'] [--markdown table.md]
"""

import argparse
import os
import re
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


# name: Tarvix line, calc expression (None: not measured in calc), decimal
# statement (None: no such function), digits before the point of the result
# (for calc's epsilon).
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
    ("SEC(-1000*PI/6)", "SEC(-1000*PI/6)", "sec(-1000*pi()/6)", None, 1),
    ("1.00000000000000000001-1", "1.00000000000000000001-1", "1.00000000000000000001-1",
     "s = str(D('1.00000000000000000001')-1)", -19),
    ("SQR(1e20+1)-1e10", "SQR(1e20+1)-1e10", "sqrt(1e20+1)-1e10",
     "s = str((D('1e20')+1).sqrt()-D('1e10'))", -10),
    ("1/3+1/7-2/9", "1/3+1/7-2/9", "1/3+1/7-2/9", "s = str(D(1)/3+D(1)/7-D(2)/9)", 0),
    ("x*y+1", "x*y+1", None, None, 1),
]

# Lines that a workload's run starts with, once (their cost cancels out).
SETUP = {"x*y+1": "x = 1.5\ny = 2.25\n"}

# The built-ins that bench/mpfr_peer knows.
MPFR_BUILTINS = {"INT", "SQR", "EXP", "LOG10", "LOG", "ARCTAN", "ARCSIN", "ARCCOS", "SINH",
                 "COSH", "TANH", "SIN", "COS", "TAN", "COT", "SEC"}

TARGET_SECONDS = 0.25


def child_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


class Tool:
    """Runs one tool's process for a workload at a precision, K times."""

    fixed_count = None   # K, when not chosen from the time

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
    def __init__(self, cli, name="Tarvix"):
        super().__init__(name)
        self.cli = cli

    def command(self, workload, digits, count, expression=None):
        line = expression or workload[1]
        return [self.cli, "-p", str(digits)], SETUP.get(workload[0], "") + (line + "\n") * count


class Instructions(Tarvix):
    """A Tarvix build under callgrind: run() gives instructions, not seconds."""

    def __init__(self, cli, name, directory, count):
        super().__init__(cli, name)
        self.fixed_count = count
        self.out = os.path.join(directory, f"callgrind.{name.replace(' ', '_')}")

    def run(self, workload, digits, count, expression=None):
        argv, text = self.command(workload, digits, count, expression)
        argv = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={self.out}"] + argv
        done = subprocess.run(argv, input=text, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, check=True, text=True)
        return int(re.search(r"Collected : (\d+)", done.stderr).group(1))


class Calc(Tool):
    def __init__(self, directory):
        super().__init__("calc")
        self.directory = directory

    def supports(self, workload):
        return workload[2] is not None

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

    def supports(self, workload):
        names = re.findall(r"[A-Z][A-Z0-9]*(?=\()", workload[1])
        return workload[0] not in SETUP and set(names) <= MPFR_BUILTINS

    def command(self, workload, digits, count, expression=None):
        return [self.program, str(digits), str(count), expression or workload[1]], ""


def per_evaluation(tool, workload, digits, count):
    return (tool.run(workload, digits, count) - tool.run(workload, digits, 1)) / (count - 1)


def choose_count(tool, workload, digits):
    """K for about TARGET_SECONDS of evaluations, from a probe long enough
    that the start-up's jitter (a few ms) cannot pass for the work."""
    if tool.fixed_count:
        return tool.fixed_count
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


def show_instructions(count):
    if count is None:
        return "–"
    return f"{count / 1e3:.4g} k" if count < 1e6 else f"{count / 1e6:.4g} M"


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
    parser.add_argument("--baseline", help="another tarvix-cli (an older build) for a 'before' column")
    parser.add_argument("--no-peers", action="store_true",
                        help="only the Tarvix builds (this one and --baseline)")
    parser.add_argument("--instructions", action="store_true",
                        help="instructions per line under callgrind, of the Tarvix builds only")
    parser.add_argument("--lines", type=int, default=21,
                        help="K with --instructions (lines per run)")
    parser.add_argument("--digits", default="15,100,1000,2000", help="comma-separated precisions")
    parser.add_argument("--only", help="comma-separated workload names, e.g. 'SQR(2),PI cold'")
    parser.add_argument("--line", action="append", default=[],
                        help="a further line of Tarvix's syntax, measured in Tarvix and MPFR"
                             " (repeatable), e.g. 'LOG(1/3)'")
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
    if args.line:
        workloads = (workloads if args.only else []) + [(line, line, None, None, 0)
                                                         for line in args.line]
    precisions = [int(d) for d in args.digits.split(",")]
    show = show_instructions if args.instructions else show_time

    with tempfile.TemporaryDirectory() as directory:
        if args.instructions:
            tools = [Instructions(args.cli, "Tarvix", directory, args.lines)]
            if args.baseline:
                tools.append(Instructions(args.baseline, "before", directory, args.lines))
        else:
            tools = [Tarvix(args.cli)]
            if args.baseline:
                tools.append(Tarvix(args.baseline, "before"))
            if not args.no_peers:
                tools += [Calc(directory), Decimal()]
                if os.access(args.mpfr, os.X_OK):
                    tools.append(Mpfr(args.mpfr))
                else:
                    print(f"no MPFR column: {args.mpfr} is not there (build the mpfr_peer target)",
                          file=sys.stderr)
        peers = [t.name for t in tools[1:]]
        header = "| digits | workload | Tarvix |" + "".join(f" {p} (Tarvix/{p}) |" for p in peers)
        rows = [header, "|---|---|---|" + "---|" * len(peers)]
        print("\n".join(rows))
        for digits in precisions:
            for workload in workloads:
                times = measure(tools, workload, digits, args.repeat, args.cold_runs)
                tarvix = times.get("Tarvix")
                row = f"| {digits} | {workload[0]} | {show(tarvix)} |" + "".join(
                    f" {show(times.get(p))}{show_ratio(times.get(p), tarvix)} |" for p in peers)
                rows.append(row)
                print(row, flush=True)
    if args.markdown:
        unit = "Instructions per line" if args.instructions else "CPU time per evaluation"
        with open(args.markdown, "w") as f:
            f.write(f"{unit}; in brackets Tarvix's over the peer's "
                    "(below 1: Tarvix is faster).\n\n" + "\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
