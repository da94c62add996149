#!/usr/bin/env python3
"""Writes timestamp/zone_table_data.cpp, the table of every zone's abbreviations, from tz sources.

Run by hand when the sources change:
    tools/generate_zone_table.py [--tzdata ../shared/tzdata] [--out timestamp/zone_table_data.cpp]

Each state directory under --tzdata is compiled with zic in one run (so that the links of
`backward` resolve). For every compiled name, zone or link, the local-time types that a
transition inside the signed 32-bit time range switches to become rows keyed by (lower-case
abbreviation, isdst, offset); the rows of all states are merged. Types that are only in force
before the first transition (local mean time and the like) drop out by themselves.
"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile

STATES = ["2006p", "2005-12-13"]
SOURCE_FILES = ["africa", "antarctica", "asia", "australasia", "europe", "northamerica",
                "southamerica", "backward", "etcetera"]
TIME_MIN, TIME_MAX = -2**31, 2**31

# The rows searched first by the lookup; each leads its abbreviation's group.
PREFERRED = [
    ("sst", 0, -39600, "Pacific/Apia"), ("hst", 0, -36000, "Pacific/Honolulu"),
    ("akst", 0, -32400, "America/Anchorage"), ("akdt", 1, -28800, "America/Anchorage"),
    ("pst", 0, -28800, "America/Los_Angeles"), ("pdt", 1, -25200, "America/Los_Angeles"),
    ("mst", 0, -25200, "America/Denver"), ("mdt", 1, -21600, "America/Denver"),
    ("cst", 0, -21600, "America/Chicago"), ("cdt", 1, -18000, "America/Chicago"),
    ("est", 0, -18000, "America/New_York"), ("edt", 1, -14400, "America/New_York"),
    ("ast", 0, -14400, "America/Halifax"), ("adt", 1, -10800, "America/Halifax"),
    ("brt", 0, -10800, "America/Sao_Paulo"), ("brst", 1, -7200, "America/Sao_Paulo"),
    ("azost", 0, -3600, "Atlantic/Azores"), ("azodt", 1, 0, "Atlantic/Azores"),
    ("gmt", 0, 0, "Europe/London"), ("bst", 1, 3600, "Europe/London"),
    ("cet", 0, 3600, "Europe/Paris"), ("cest", 1, 7200, "Europe/Paris"),
    ("eet", 0, 7200, "Europe/Helsinki"), ("eest", 1, 10800, "Europe/Helsinki"),
    ("msk", 0, 10800, "Europe/Moscow"), ("msd", 1, 14400, "Europe/Moscow"),
    ("gst", 0, 14400, "Asia/Dubai"), ("pkt", 0, 18000, "Asia/Karachi"),
    ("ist", 0, 19800, "Asia/Calcutta"), ("npt", 0, 20700, "Asia/Katmandu"),
    ("yekt", 1, 21600, "Asia/Yekaterinburg"), ("novst", 1, 25200, "Asia/Novosibirsk"),
    ("krat", 0, 25200, "Asia/Krasnoyarsk"), ("krast", 1, 28800, "Asia/Krasnoyarsk"),
    ("jst", 0, 32400, "Asia/Tokyo"), ("est", 0, 36000, "Australia/Melbourne"),
    ("cst", 1, 37800, "Australia/Adelaide"), ("est", 1, 39600, "Australia/Melbourne"),
    ("nzst", 0, 43200, "Pacific/Auckland"), ("nzdt", 1, 46800, "Pacific/Auckland"),
]


def read_tzif_types(path):
    """(abbreviation, isdst, utoff) of every type a transition in the 32-bit range targets."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"TZif":
        return set()

    def header(at):
        counts = struct.unpack(">6l", data[at + 20:at + 44])
        return data[at + 4], counts

    version, (isut, isstd, leap, timecnt, typecnt, charcnt) = header(0)
    at, time_size = 44, 4
    if version >= ord("2"):
        # Skip the 32-bit block; the 64-bit one follows with its own header.
        at += timecnt * 4 + timecnt + typecnt * 6 + charcnt + leap * 8 + isstd + isut
        _, (isut, isstd, leap, timecnt, typecnt, charcnt) = header(at)
        at, time_size = at + 44, 8
    times = struct.unpack(">%d%s" % (timecnt, "q" if time_size == 8 else "l"),
                          data[at:at + timecnt * time_size])
    at += timecnt * time_size
    indices = data[at:at + timecnt]
    at += timecnt
    types = [struct.unpack(">lBB", data[at + 6 * i:at + 6 * i + 6]) for i in range(typecnt)]
    at += typecnt * 6
    chars = data[at:at + charcnt]
    result = set()
    for when, index in zip(times, indices):
        if TIME_MIN <= when < TIME_MAX:
            utoff, isdst, abbrind = types[index]
            abbr = chars[abbrind:chars.index(b"\0", abbrind)].decode("ascii")
            result.add((abbr.lower(), isdst, utoff))
    return result


def compile_state(state_dir):
    """{(abbreviation, flag, offset, zone name)} of one state of the sources."""
    rows = set()
    with tempfile.TemporaryDirectory() as out_dir:
        subprocess.run(["zic", "-d", out_dir] + [os.path.join(state_dir, name) for name in SOURCE_FILES],
                       check=True)
        for root, _, files in os.walk(out_dir):
            for name in files:
                path = os.path.join(root, name)
                zone = os.path.relpath(path, out_dir)
                for abbr, isdst, utoff in read_tzif_types(path):
                    rows.add((abbr, isdst, utoff, zone))
    return rows


def military_rows():
    """The single letters: a ... m east (no j), n ... y west, z at UT; UTC sits between t and u."""
    east = [c for c in "abcdefghiklm"]
    west = [c for c in "nopqrstuvwxy"]
    rows = [(c, 0, 3600 * (i + 1), None) for i, c in enumerate(east)]
    rows += [(c, 0, -3600 * (i + 1), None) for i, c in enumerate(west)]
    at_u = next(i for i, row in enumerate(rows) if row[0] == "u")
    rows.insert(at_u, ("utc", 0, 0, "UTC"))
    return rows


def order_rows(rows):
    preferred_rank = {row: i for i, row in enumerate(PREFERRED)}
    groups = {}
    for row in rows:
        groups.setdefault(row[0], []).append(row)
    ordered = []
    for abbr in sorted(groups):
        if abbr == "zzz":
            continue
        ordered += sorted(groups[abbr], key=lambda r: (r not in preferred_rank, preferred_rank.get(r, 0),
                                                        r[1], r[2], r[3]))
    ordered += military_rows()
    ordered += sorted(groups.get("zzz", []), key=lambda r: (r[1], r[2], r[3]))
    ordered.append(("z", 0, 0, None))
    return ordered


def cpp_text(value):
    return "nullptr" if value is None else 'u"%s"' % value


def write_table(rows, out_path):
    lines = [
        "// Generated by tools/generate_zone_table.py from the tz sources in ../shared/tzdata; rerun it to regenerate.",
        '#include "timestamp/time_zone.h"',
        "",
        "const std::size_t kAllZoneCount = %d;" % len(rows),
        "",
        "const TimeZoneEntry allZones[] = {",
    ]
    lines += ["    {%s, %d, %d, %s}," % (cpp_text(a), f, o, cpp_text(z)) for a, f, o, z in rows]
    lines += ["    {nullptr, 0, 0, nullptr},", "};", ""]
    with open(out_path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tzdata", default=os.path.join(repo, "..", "shared", "tzdata"))
    parser.add_argument("--out", default=os.path.join(repo, "timestamp", "zone_table_data.cpp"))
    args = parser.parse_args()

    rows = set()
    for state in STATES:
        rows |= compile_state(os.path.join(args.tzdata, state))
    missing = [row for row in PREFERRED if row not in rows]
    if missing:
        print("preferred rows the sources lack: %s" % missing, file=sys.stderr)
    ordered = order_rows(rows)
    write_table(ordered, args.out)

    print("rows %d" % len(ordered))
    print("abbreviations %d" % len({r[0] for r in ordered}))
    print("zone names %d" % len({r[3] for r in ordered if r[3] is not None}))
    print("rows without a zone name %d" % sum(1 for r in ordered if r[3] is None))
    print("flag 0 %d" % sum(1 for r in ordered if r[1] == 0))
    print("flag 1 %d" % sum(1 for r in ordered if r[1] == 1))


if __name__ == "__main__":
    main()
