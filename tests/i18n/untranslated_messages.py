#!/usr/bin/env python3
"""Every message the Qt-free layers show goes through the catalogues: a word
in a string literal given to an exception, to PrintError, to a front end's
report (Skipped, Warning, LeftOut) or set as a reason is wrapped in Tr() or
TrNoop(). The allow-list names the literals that are no message to a user
(internal markers) or are still to be moved, by file and text."""
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[2])
FOLDERS = ["platform", "pdf", "highlight", "convert", "batch", "cli", "diag"]

ALLOWED = {
    # Never shown: a cancel ends the run with its own message.
    ("platform/Cancel.cpp", "cancelled"),
    ("platform/OutputFile.cpp", "cancelled"),
    ("platform/Streams.cpp", "cancelled"),
    ("pdf/PDF_Spool.cpp", "cancelled"),
    # Faults of the program itself (an object added twice, a wrong handle).
    ("pdf/PDF_Overlay.cpp", "このオブジェクトは既に追加されています。"),
    ("pdf/PDF_Annotation.cpp", "オブジェクトハンドルが不正です。"),
    ("pdf/PDF_Font.cpp", "オブジェクトハンドルが不正です。"),
    ("pdf/PDF_Page.cpp", "オブジェクトハンドルが不正です。"),
    # Settings keys, looked up for the name of their field or option.
    ("convert/PageLayout.cpp", "Columns"),
    ("convert/PageLayout.cpp", "Wrap"),
    ("convert/PageLayout.cpp", "Margins"),
    ("convert/PageLayout.cpp", "FontSizePoints"),
    ("convert/PageSetup.cpp", "ComboBox1"),
    # A setting's name, looked up for the message's list of values.
    ("cli/CliOptions.cpp", "paper"),
    # git's words, looked for in what it said.
    ("platform/FolderTree.cpp", "not a git repository"),
}

# Statements that carry a message to the user.
STATEMENT = re.compile(
    r"(?:throw\s+[A-Za-z_:]+\s*\(|PrintError\s*\(|\b(?:Skipped|LeftOut|Warning)\s*\(|"
    r"\b(?:Reason|Error|Why)\s*=\s*)[^;]*;", re.S)
LITERAL = re.compile(r'"(?:\\.|[^"\\])*"')
WRAPPED = re.compile(r'\b(?:Tr|TrNoop|TrText)\s*\(\s*(?:"(?:\\.|[^"\\])*"\s*)+')
WORDS = re.compile(r"[A-Za-z]{3,}|[^\x00-\x7F]")


def unwrapped(path):
    text = path.read_text(encoding="utf-8")
    text = re.sub(r"//[^\n]*", "", text)  # comments
    for statement in STATEMENT.finditer(text):
        body = WRAPPED.sub("", statement.group(0))
        for literal in LITERAL.finditer(body):
            value = literal.group(0)[1:-1]
            if WORDS.search(value):
                yield value


problems = []
for folder in FOLDERS:
    for path in sorted((ROOT / folder).rglob("*.cpp")):
        relative = path.relative_to(ROOT).as_posix()
        if "/examples/" in relative:
            continue
        for value in unwrapped(path):
            if (relative, value) not in ALLOWED:
                problems.append(f"{relative}: \"{value}\" is shown without the catalogues")
for problem in problems:
    print(problem)
print(f"{0 if problems else 1} passed, {1 if problems else 0} failed")
sys.exit(1 if problems else 0)
