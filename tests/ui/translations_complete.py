#!/usr/bin/env python3
"""Fails when a text the window shows lacks its English translation, or
its English holds the full-width punctuation of the Japanese (（）、。：).

Runs lupdate over the code into a copy of each .ts file, as
tools/update-translations.sh does into the real one, so that a text added
to the code but not yet to the file counts as missing, then reports every
message whose translation is unfinished or empty.

usage: translations_complete.py LUPDATE SOURCE_DIR TS_FILE...
"""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

# English texts take ASCII parentheses, commas, stops and colons.
FULL_WIDTH = "（）、。："


def main():
    lupdate, source_dir, ts_files = sys.argv[1], sys.argv[2], sys.argv[3:]
    problems = []
    with tempfile.TemporaryDirectory() as temp:
        for ts in ts_files:
            copy = os.path.join(temp, os.path.basename(ts))
            shutil.copy(ts, copy)
            subprocess.run([lupdate, "-silent", "-locations", "none", "-no-obsolete",
                            "-source-language", "ja", "-target-language", "en",
                            os.path.join(source_dir, "ui"), os.path.join(source_dir, "platform"),
                            "-ts", copy], check=True)
            for context in ET.parse(copy).getroot().iter("context"):
                name = context.findtext("name")
                for message in context.iter("message"):
                    translation = message.find("translation")
                    text = translation.text or ""
                    if translation.get("type") == "unfinished" or not text.strip():
                        problems.append(f"{os.path.basename(ts)}: {name}: {message.findtext('source')!r}")
                    elif any(mark in text for mark in FULL_WIDTH):
                        problems.append(f"{os.path.basename(ts)}: {name}: full-width marks in {text!r}")
    for problem in problems:
        print("untranslated:", problem)
    if problems:
        print(f"{len(problems)} texts need an English translation: run tools/update-translations.sh "
              "and translate them (in ASCII punctuation) in ui/translations/tarvix_en.ts")
        return 1
    print("every text has its translation")
    return 0


if __name__ == "__main__":
    sys.exit(main())
