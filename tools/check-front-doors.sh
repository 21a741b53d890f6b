#!/usr/bin/env bash
# The front ends reach the computation only through language/language.h:
# ui/ and cli/ include no header of number/ or functions/, name none of their
# lf_ / LF_ identifiers or lfloat, and link neither library by name; the
# language layer reaches the functions through functions/functions.h and the
# evaluation floor through evaluation/evaluation.h. Run by
# ctest (front_doors).
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
if grep -rnE '#include *"[^"]*(number|functions)/|#include *"(lfloat|errors|limb_rows|functions|working_precision)\.h"|\b(lf|LF)_[A-Za-z0-9_]+|\blfloat\b' \
    ui cli --include='*.cpp' --include='*.h'; then
  echo "ui/ and cli/ go through language/language.h (evaluator::request_cancel, evaluator::max_digits ...)" >&2
  status=1
fi
if grep -nE '\btarvix_(number|functions)\b' ui/CMakeLists.txt cli/CMakeLists.txt; then
  echo "ui/ and cli/ link the language library only" >&2
  status=1
fi
if grep -rn '#include *"functions/' language --include='*.cpp' --include='*.h' --include='*.y' --include='*.l' |
    grep -v '"functions/functions.h"'; then
  echo "language/ reaches the functions through functions/functions.h only" >&2
  status=1
fi
if grep -rn '#include *"evaluation/' language --include='*.cpp' --include='*.h' --include='*.y' --include='*.l' |
    grep -v '"evaluation/evaluation.h"'; then
  echo "language/ reaches the evaluation floor through evaluation/evaluation.h only" >&2
  status=1
fi
exit $status
