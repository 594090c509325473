"""What at-spi reads of Tavrel's window, checked; run by scripts/atspi-check."""
import subprocess
import sys
import time

import pyatspi


def find(acc, wanted, depth=0):
    if wanted(acc):
        return acc
    for i in range(acc.childCount if depth < 10 else 0):
        found = find(acc.getChildAtIndex(i), wanted, depth + 1)
        if found:
            return found
    return None


def click(acc):
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(box.x + min(20, box.width // 2)),
                    str(box.y + box.height // 2), "click", "1"], check=True)
    time.sleep(0.7)


def related(acc, relation):
    return [r.getTarget(i) for r in acc.getRelationSet() if r.getRelationType() == relation
            for i in range(r.getNTargets())]


failures = []


def check(what, ok):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


desktop = pyatspi.Registry.getDesktop(0)
apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
app = next((a for a in apps if a.name == "Tavrel"), None)
check("application 'Tavrel' on the bus (%s)" % [a.name for a in apps], app is not None)
if app is None:
    sys.exit(1)

tree = find(app, lambda a: a.getRoleName() == "tree")
check("tree named 'Chunks' (%r)" % (tree and tree.name), tree is not None and tree.name == "Chunks")
rows = lambda: [tree.getChildAtIndex(i) for i in range(tree.childCount)]
click(next(r for r in rows() if r.name == "RIFF(WAVE)"))
subprocess.run(["xdotool", "key", "Right"], check=True)
time.sleep(0.7)
names = [r.name for r in rows()]
check("rows read as chunks %s" % names, names[1:] == ["RIFF(WAVE)", "fmt ", "data"])
click(next(r for r in rows() if r.name == "data"))

expected = {"File Offset:": "36", "List Offset:": "24", "Chunk Size:": "8", "Subchunks:": "n/a"}
for caption, value in expected.items():
    label = find(app, lambda a: a.getRoleName() == "label" and a.name == caption and
                 related(a, pyatspi.RELATION_LABEL_FOR))
    targets = [t.name for t in related(label, pyatspi.RELATION_LABEL_FOR)] if label else []
    check("caption %r labels the value %r (%s)" % (caption, value, targets), targets == [value])
    if label:
        value_label = related(label, pyatspi.RELATION_LABEL_FOR)[0]
        back = [t.name for t in related(value_label, pyatspi.RELATION_LABELLED_BY)]
        check("value %r is labelled by %r (%s)" % (value, caption, back), back == [caption])

fields = find(app, lambda a: a.name == "Fields")
check("field list named 'Fields' (%s)" % (fields and fields.getRoleName()),
      fields is not None and fields.getRoleName() == "table")

dump = find(app, lambda a: a.name == "Hex dump")
text = ""
if dump:
    reader = dump.queryText()
    text = reader.getText(0, reader.characterCount)
print(text)
check("dump's shown lines as text", text.startswith("00000000  00 01 02 03 04 05 06 07"))

# The fmt chunk is described: its fields are read as the list's cells.
click(next(r for r in rows() if r.name == "fmt "))
fields = find(app, lambda a: a.name == "Fields")
cells = [fields.getChildAtIndex(i).name for i in range(fields.childCount)]
print(cells)
check("field cells read as names and values", "8000" in cells and len(cells) > 4)
sys.exit(1 if failures else 0)
