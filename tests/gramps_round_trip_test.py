#!/usr/bin/env python3
"""A family tree's places through a real genealogy program and back.

Gramps, on its command line and headless, in a home folder of its own in a
temporary folder (nothing of the user's is read or written), is the
client:

1. a small tree made here as Gramps' CSV (people born, married and buried
   in places of the sample, written as family historians write them, some
   misspelt, some abroad, one with a position of its own) is imported into
   Gramps, which exports it as GEDCOM;
2. `velmoran-gazetteer places --format gedcom` adds the positions of the
   parishes that it finds to that file, in each character set that a tree
   comes in: UTF-8 as Gramps writes it, and ANSI and ANSEL, which this
   Gramps reads but does not write, made here from its file;
3. Gramps imports the enriched file and exports CSV: every place that the
   tool found has the tool's latitude and longitude to four decimals, and
   every other place is as it was.

The enriched file is also the exported one with nothing but the added
lines. Skipped (status 77) when Gramps is missing.

Usage: gramps_round_trip_test.py TOOL_BIN SAMPLE_DAT
"""

import csv
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unicodedata

SKIP = 77


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


# The tree: places as their texts, and the events in them. Each place is a
# form that parish lists and trees vary in: county names and their common
# forms, a country, a street before the parish, a spelling of its own, a
# place abroad, a misspelling.
PLACES = {
    "P1": "Freshford, Somerset, England",
    "P2": "St. Ives, Cornwall",
    "P3": "Bath, Somersetshire",
    "P4": "Durham, Co. Durham",
    "P5": "Whitby, Yorks",
    "P6": "Preston, Lancs",
    "P7": "Stratford upon Avon, Warwickshire",
    "P8": "Boston, Massachusetts, USA",
    "P9": "Montréal, Québec, Canada",
    "P10": "Freshfrd, Somerset",
    "P11": "Llanddona, Ynys Môn, Wales",
    "P12": "Kings Lynn, Norfolk",
    "P13": "Preston",
    # A position of its own, nowhere near the parish: kept as it is.
    "P14": "Bathford, Somerset",
}
OWN_POSITION = {"P14": ("52.0000", "-1.0000")}

# Places the tool must find and must not: the plainest of each kind, so
# that the check below cannot pass with nothing found.
MUST_FIND = ["Freshford, Somerset, England", "Durham, Co. Durham"]
MUST_NOT_FIND = ["Boston, Massachusetts, USA", "Montréal, Québec, Canada",
                 "Freshfrd, Somerset"]

# id, surname, given, gender, birth date, birth place, burial date, burial
# place
PEOPLE = [
    ("I1", "Smith", "John", "male", "1790-03-01", "P1", "1860", "P3"),
    ("I2", "Trewin", "Mary", "female", "1795", "P2", "1870", "P14"),
    ("I3", "Smith", "William", "male", "1820-06-11", "P1", "1890", "P4"),
    ("I4", "Harker", "Ann", "female", "1822", "P5", "1899", "P6"),
    ("I5", "Smith", "George", "male", "1845", "P7", "1910", "P8"),
    ("I6", "Lefèvre", "Hélène", "female", "1848", "P9", "1920", "P8"),
    ("I7", "Smith", "Thomas", "male", "1850", "P10", "1851", "P10"),
    ("I8", "Hughes", "Gwen", "female", "1852", "P11", "1930", "P12"),
    ("I9", "Smith", "Jane", "female", "1875", "P13", "", ""),
]
# family, husband, wife, date, place, children
MARRIAGES = [
    ("F1", "I1", "I2", "1818", "P1", ["I3", "I7"]),
    ("F2", "I3", "I4", "1844", "P6", ["I5"]),
    ("F3", "I5", "I6", "1870", "P8", ["I9"]),
    ("F4", "I7", "I8", "1872", "P11", []),
]


def tree_csv():
    out = io.StringIO()
    w = csv.writer(out, lineterminator="\n")
    w.writerow(["Place", "Title", "Name", "Type", "Latitude", "Longitude",
                "Code", "Enclosed_by", "Date"])
    for pid, text in PLACES.items():
        lat, lon = OWN_POSITION.get(pid, ("", ""))
        w.writerow(["[%s]" % pid, text, text, "Unknown", lat, lon, "", "",
                    ""])
    w.writerow([])
    w.writerow(["Person", "Surname", "Given", "Call", "Suffix", "Prefix",
                "Title", "Gender", "Birth date", "Birth place",
                "Birth source", "Baptism date", "Baptism place",
                "Baptism source", "Death date", "Death place",
                "Death source", "Burial date", "Burial place",
                "Burial source", "Note"])
    for pid, surname, given, gender, born, bplace, buried, uplace in PEOPLE:
        w.writerow(["[%s]" % pid, surname, given, "", "", "", "", gender,
                    born, "[%s]" % bplace, "", "", "", "", "", "", "",
                    buried, "[%s]" % uplace if uplace else "", "", ""])
    w.writerow([])
    w.writerow(["Marriage", "Husband", "Wife", "Date", "Place", "Source",
                "Note"])
    for fid, husband, wife, date, place, _ in MARRIAGES:
        w.writerow(["[%s]" % fid, "[%s]" % husband, "[%s]" % wife, date,
                    "[%s]" % place, "", ""])
    w.writerow([])
    w.writerow(["Family", "Child"])
    for fid, _, _, _, _, children in MARRIAGES:
        for child in children:
            w.writerow(["[%s]" % fid, "[%s]" % child])
    return out.getvalue()


class Gramps:
    """Gramps' command line, in a home of its own under `folder`."""

    def __init__(self, program, folder):
        self.program = program
        self.folder = folder
        home = os.path.join(folder, "home")
        os.makedirs(home)
        self.env = dict(os.environ, HOME=home, GRAMPSHOME=home,
                        LANG="C.UTF-8", LC_ALL="C.UTF-8")
        self.env.pop("DISPLAY", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.trees = 0

    def convert(self, source, target):
        """Imports `source` into a new tree and exports it as `target`,
        each in the format of its file name's extension."""
        self.trees += 1
        run = subprocess.run(
            [self.program, "-y", "-q", "-C", "tree%d" % self.trees,
             "-i", source, "-e", target],
            env=self.env, cwd=self.folder, stdin=subprocess.DEVNULL,
            capture_output=True, text=True, timeout=240)
        check(run.returncode == 0 and os.path.exists(target),
              "gramps could not turn %s into %s (status %d):\n%s%s"
              % (source, target, run.returncode, run.stdout, run.stderr))
        check("Error" not in run.stdout,
              "gramps imported %s with errors:\n%s" % (source, run.stdout))


def gramps_places(path):
    """The places of a CSV that Gramps exported: title -> (latitude,
    longitude) as Gramps gives them."""
    with open(path, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f))
    places = {}
    header = None
    for row in rows:
        if not row or not any(row):
            if header is not None:
                break
            continue
        if header is None:
            check(row[0] == "Place", "Gramps' CSV does not start with its "
                  "places: %r" % row)
            header = row
            continue
        entry = dict(zip(header, row))
        places[entry["Title"]] = (entry["Latitude"], entry["Longitude"])
    check(header is not None, "no places in " + path)
    return places


def degrees(text):
    """A latitude or longitude as GEDCOM or Gramps writes it (N51.3452,
    W2.3156, 51.3452, -2.3156) as a number; None when there is none."""
    text = text.strip()
    if not text:
        return None
    sign = 1
    if text[0] in "NSEWnsew":
        sign = -1 if text[0] in "SWsw" else 1
        text = text[1:]
    return sign * float(text)


def tool_places(tool, sample, tree):
    """What the tool says of each place of `tree`, from its JSON answer:
    text -> (outcome, latitude, longitude)."""
    run = subprocess.run(
        [tool, "places", tree, "--file", sample, "--format", "json"],
        capture_output=True, timeout=120)
    check(run.returncode in (0, 1),
          "places --format json ended with %d: %s"
          % (run.returncode, run.stderr.decode("utf-8", "replace")))
    answer = json.loads(run.stdout.decode("utf-8"))
    found = {}
    for place in answer["places"]:
        parish = place["parish"] or {}
        found[place["place"]] = (place["outcome"], parish.get("lat"),
                                 parish.get("lon"))
    return found


def enrich(tool, sample, tree, out):
    run = subprocess.run(
        [tool, "places", tree, "--file", sample, "--format", "gedcom",
         "--output", out],
        capture_output=True, timeout=120)
    check(run.returncode in (0, 1) and os.path.exists(out),
          "places --format gedcom ended with %d: %s"
          % (run.returncode, run.stderr.decode("utf-8", "replace")))


def lines_of(data):
    return data.splitlines(keepends=True)


def added_lines_only(before, after, name):
    """`after` is `before` with lines added, and those are MAP, LATI and
    LONG lines alone."""
    old = lines_of(before)
    new = lines_of(after)
    i = 0
    added = []
    for line in new:
        if i < len(old) and line == old[i]:
            i += 1
        else:
            added.append(line)
    check(i == len(old), "%s: line %d of the input is not in the output "
          "as it was: %r" % (name, i + 1, old[i] if i < len(old) else b""))
    for line in added:
        words = line.split()
        check(len(words) >= 2 and words[1] in (b"MAP", b"LATI", b"LONG"),
              "%s: a line added that is not a position: %r" % (name, line))
    check(added, name + ": no position was added")
    return added


# ANSEL writes a letter's accent as a byte before the letter; these are
# the accents of the tree's texts.
ANSEL_ACCENTS = {"\u0300": 0xE1, "\u0301": 0xE2, "\u0302": 0xE3,
                 "\u0303": 0xE4, "\u0308": 0xE8, "\u0327": 0xF0}


def ansel_bytes(text):
    out = bytearray()
    for ch in unicodedata.normalize("NFD", text):
        if ch in ANSEL_ACCENTS:
            # The accent goes before the letter that it follows in Unicode.
            letter = out.pop()
            out += bytes([ANSEL_ACCENTS[ch], letter])
        else:
            check(ord(ch) < 128, "no ANSEL for %r here" % ch)
            out.append(ord(ch))
    return bytes(out)


def in_charset(utf8_file, charset, target):
    """Gramps' UTF-8 export written in `charset`, its header saying so."""
    with open(utf8_file, encoding="utf-8", newline="") as f:
        text = f.read()
    check("1 CHAR UTF-8" in text, "Gramps' export does not say UTF-8")
    text = text.replace("1 CHAR UTF-8", "1 CHAR " + charset, 1)
    data = text.encode("cp1252") if charset == "ANSI" else ansel_bytes(text)
    with open(target, "wb") as f:
        f.write(data)


def round_trip(gramps, tool, sample, tree, name, before):
    folder = gramps.folder
    enriched = os.path.join(folder, name + "-enriched.ged")
    enrich(tool, sample, tree, enriched)
    with open(tree, "rb") as f:
        given = f.read()
    with open(enriched, "rb") as f:
        written = f.read()
    added_lines_only(given, written, name)

    answer = tool_places(tool, sample, tree)
    check(set(answer) == set(PLACES.values()),
          "%s: the tool's places %r are not the tree's" % (name,
                                                           sorted(answer)))
    for text in MUST_FIND:
        check(answer[text][0] == "found",
              "%s: %s was not found: %r" % (name, text, answer[text]))
    for text in MUST_NOT_FIND:
        check(answer[text][0] != "found",
              "%s: %s was found: %r" % (name, text, answer[text]))

    exported = os.path.join(folder, name + "-after.csv")
    gramps.convert(enriched, exported)
    after = gramps_places(exported)
    check(set(after) == set(before),
          "%s: Gramps' places after %r are not those before %r"
          % (name, sorted(after), sorted(before)))
    found = 0
    for text, (outcome, lat, lon) in answer.items():
        had = before[text]
        if outcome == "found" and not had[0]:
            found += 1
            got = (degrees(after[text][0]), degrees(after[text][1]))
            check(None not in got, "%s: Gramps has no position for %s"
                  % (name, text))
            # Equal to four decimals: within half a unit of the fourth of
            # the tool's answer, which gives more (rounding the answer's
            # own rounding again could move a half the other way).
            want = (lat, lon)
            check(all(abs(g - w) <= 0.5e-4 + 1e-9 for g, w in zip(got, want)),
                  "%s: %s is at %r in Gramps, at %r in the tool's answer"
                  % (name, text, got, want))
            check(all(abs(g * 1e4 - round(g * 1e4)) < 1e-6 for g in got),
                  "%s: %s is at %r in Gramps, not to four decimals"
                  % (name, text, got))
        else:
            check(after[text] == had,
                  "%s: %s (%s) changed from %r to %r"
                  % (name, text, outcome, had, after[text]))
    print("%s: %d of %d places given their position" % (name, found,
                                                        len(answer)))


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    tool, sample = sys.argv[1], sys.argv[2]
    program = shutil.which("gramps")
    if program is None:
        print("SKIPPED: gramps is not installed (Debian's gramps)")
        sys.exit(SKIP)
    # Positions are written back only by a tool that has longitude and
    # latitude.
    version = subprocess.run([tool, "--version"], capture_output=True,
                             text=True).stdout
    if "longitude and latitude (PROJ): yes" not in version:
        print("SKIPPED: this velmoran-gazetteer was built without PROJ")
        sys.exit(SKIP)
    with tempfile.TemporaryDirectory(prefix="velmoran-gramps-") as folder:
        gramps = Gramps(program, folder)
        made = os.path.join(folder, "tree.csv")
        with open(made, "w", encoding="utf-8", newline="") as f:
            f.write(tree_csv())
        tree = os.path.join(folder, "tree.ged")
        gramps.convert(made, tree)
        # The places as Gramps has them before the tool has seen them.
        first = os.path.join(folder, "before.csv")
        gramps.convert(tree, first)
        before = gramps_places(first)
        check(set(before) == set(PLACES.values()),
              "Gramps did not keep the tree's places: %r" % sorted(before))
        round_trip(gramps, tool, sample, tree, "utf-8", before)
        for charset in ("ANSI", "ANSEL"):
            other = os.path.join(folder, "tree-%s.ged" % charset.lower())
            in_charset(tree, charset, other)
            round_trip(gramps, tool, sample, other, charset.lower(), before)
    print("PASSED")


if __name__ == "__main__":
    main()
