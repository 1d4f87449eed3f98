#!/usr/bin/env python3
"""Packs the page's large files for any host, compressing or not:
    pack_files.py OUT_DIR FILE...
writes OUT_DIR/<name>.gz for each FILE, gzip at its best compression, with
no name and no time in its header, so that the same file packs to the same
bytes; the page unpacks them as they arrive (page.js). An unpacked copy of
the same name in OUT_DIR, which earlier builds put there, is removed: the
folder holds what the page loads and nothing else."""

import gzip
import os
import sys


def pack(path, out_dir):
    with open(path, 'rb') as f:
        packed = gzip.compress(f.read(), compresslevel=9, mtime=0)
    target = os.path.join(out_dir, os.path.basename(path) + '.gz')
    temporary = target + '.part'
    with open(temporary, 'wb') as f:
        f.write(packed)
    os.replace(temporary, target)
    unpacked = os.path.join(out_dir, os.path.basename(path))
    if os.path.abspath(unpacked) != os.path.abspath(path) and os.path.isfile(unpacked):
        os.remove(unpacked)


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    os.makedirs(argv[1], exist_ok=True)
    for path in argv[2:]:
        pack(path, argv[1])
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
