#!/usr/bin/env bash
# Brings the English translation file up to date with the code: every text
# in tr() (or QT_TRANSLATE_NOOP, QCoreApplication::translate) under ui/ and
# platform/ is added to ui/translations/tarvix_en.ts, texts no longer in the
# code are dropped. New texts come in unfinished: translate them in Qt
# Linguist (linguist ui/translations/tarvix_en.ts) or in the file itself.
# The build compiles the file into the program; the test
# translations_complete fails while a shown text lacks its translation.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=${LUPDATE:-$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}
"$lupdate" -silent -locations none -no-obsolete -source-language ja -target-language en \
  ui platform -ts ui/translations/tarvix_en.ts
