#!/usr/bin/env python3
"""Every file the game reads goes through one bounded JSON reader (engine/base/JsonText): nlohmann's own
parser has no depth cap and keeps the last of repeated keys. This looks over the game's sources (app/,
src/, engine/) for any other way into that parser, and checks its own rules on small cases.

Usage: bounded_json_test.py [ROOT]   (ROOT: the repository, by default two folders up)
"""
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.abspath(os.path.join(HERE, "../.."))
FOLDERS = ("app", "src", "engine")
# The reader itself is the one place that calls the parser.
ALLOWED = {"engine/base/JsonText.cpp"}
SUFFIXES = (".cpp", ".h", ".hpp", ".cc", ".inl")

# Qualified entry points of the parser: Json::parse(...), nlohmann::json::accept(...), J::from_cbor(...).
ENTRY = re.compile(r"::\s*(parse|accept|sax_parse|from_cbor|from_msgpack|from_bson|from_ubjson|from_bjdata)\s*[(<]")
# The user-defined literal R"({...})"_json.
LITERAL = re.compile(r"\"\s*_json(_pointer)?\b")
OPERATOR = re.compile(r"\boperator\s*>>")
# A variable declared with one of nlohmann's types, or the repository's alias for them.
DECLARED = re.compile(r"\b(?:Json|json|ordered_json|basic_json\s*<[^;>]*>)\s*&?\s*(\w+)\s*[;={(]")


def is_digit_separator(text, i):
    """The quote in 10'000 (a character literal's prefix, as in u8'a', is not one)."""
    return i > 0 and text[i - 1] in "0123456789abcdefABCDEF" and text[max(0, i - 2):i] != "u8"


def strip_comments(text):
    """Comments and string contents go (a comment may name the parser); _json literals are kept."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
        elif text.startswith('R"', i):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                out.append(text[i])
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i)
            i = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""')
        elif text[i] == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            out.append('""')
            i = j + 1
        elif text[i] == "'" and i + 2 < n and not is_digit_separator(text, i):
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            out.append("' '")
            i = j + 1
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def problems(path, text):
    """(line, why) for each raw use of the parser in one file's text."""
    found = []
    code = strip_comments(text)
    lines = code.split("\n")

    def line_of(offset):
        return code.count("\n", 0, offset) + 1

    for m in ENTRY.finditer(code):
        found.append((line_of(m.start()), "calls the JSON parser's " + m.group(1) + " directly"))
    for m in LITERAL.finditer(code):
        found.append((line_of(m.start()), "parses a _json literal"))
    for m in OPERATOR.finditer(code):
        found.append((line_of(m.start()), "defines or calls operator>>"))
    names = set(DECLARED.findall(code))
    if names:
        into = re.compile(r">>\s*(" + "|".join(re.escape(n) for n in sorted(names)) + r")\b")
        for number, line in enumerate(lines, 1):
            for m in into.finditer(line):
                found.append((number, "reads JSON with >> into " + m.group(1)))
    return sorted(found)


def scan(root):
    """Every raw use under the game's folders, as 'path:line: why'."""
    report = []
    for folder in FOLDERS:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith(SUFFIXES):
                    continue
                full = os.path.join(base, name)
                relative = os.path.relpath(full, root).replace(os.sep, "/")
                if relative in ALLOWED:
                    continue
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, why in problems(relative, f.read()):
                        report.append(f"{relative}:{number}: {why}; read it with JsonText::Parse")
    return report


# (source text, number of problems it must give)
CASES = [
    ('Json j = Json::parse(text, nullptr, false);', 1),
    ('auto j = nlohmann::ordered_json::parse(in);', 1),
    ('bool ok = nlohmann::json::accept(text);', 1),
    ('nlohmann::json::sax_parse(text, &sax);', 1),
    ('auto j = Json::from_cbor(bytes);', 1),
    ('auto j = nlohmann::json::parse<std::string>(text);', 1),
    ('auto j = R"({"a": 1})"_json;', 1),
    ('auto j = "{}"_json;', 1),
    ('Json config;\nstd::ifstream in(path);\nin >> config;', 1),
    ('nlohmann::json& out = get();\nstream >> out;', 1),
    ('std::istream& operator>>(std::istream& in, Thing& t);', 1),
    # What is not the parser: CLI11's parse, shifts, comments and strings that name it, dumping.
    ('app.parse(argc, argv);', 0),
    ('unsigned x = y >> 3;', 0),
    ('// Json::parse(text) is not used here', 0),
    ('/* in >> json */ int a = 0;', 0),
    ('Log::Info("never Json::parse(text)");', 0),
    ('Json j = Json::object(); out << j.dump();', 0),
    ('int count;\nin >> count;', 0),
    ("constexpr long big = 10'000'000;\nJson j = Json::parse(t);\nchar c = 'x';", 1),
    ('JsonText::Parse(text, json, error);', 0),
]


class BoundedJson(unittest.TestCase):
    def test_rules(self):
        for text, expected in CASES:
            with self.subTest(text=text):
                self.assertEqual(len(problems("x.cpp", text)), expected, problems("x.cpp", text))

    def test_the_game_reads_json_only_through_the_bounded_reader(self):
        report = scan(ROOT)
        self.assertEqual(report, [], "\n" + "\n".join(report))

    def test_the_reader_is_where_it_is_allowed(self):
        for allowed in ALLOWED:
            self.assertTrue(os.path.isfile(os.path.join(ROOT, allowed)), allowed + " moved: update ALLOWED")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
