#!/usr/bin/env python3
"""Packs the page's large files for any host, compressing or not:
    pack_files.py OUT_DIR FILE...
writes OUT_DIR/<name>.gz for each FILE, in the gzip format with no name and
no time in its header, so that the same file packs to the same bytes; the
page unpacks them as they arrive (page.js). An unpacked copy of the same
name in OUT_DIR, which earlier builds put there, is removed: the folder
holds what the page loads and nothing else.

The packer is zopfli where it is installed: its gzip streams are 4-5 %
smaller than gzip's best (about 95 kB of the page's 2.4 MB) and unpack as
any other, but take it half a minute for the data package. So a file is
packed again only when its content changed: beside each FILE,
<FILE>.packed records the hash of what was packed last and by which
packer. Without zopfli the files are packed by gzip at its best, and one
line says so."""

import concurrent.futures
import gzip
import hashlib
import os
import shutil
import subprocess
import sys

ZOPFLI_ITERATIONS = 5  # more gain 0.1 % for twice the time


def packer():
    zopfli = shutil.which('zopfli')
    if zopfli:
        return f'zopfli --i{ZOPFLI_ITERATIONS}', [zopfli, f'--i{ZOPFLI_ITERATIONS}', '--gzip', '-c']
    return 'gzip -9', None


def packed_bytes(data, path, command):
    if command is None:
        return gzip.compress(data, compresslevel=9, mtime=0)
    return subprocess.run(command + [path], check=True, stdout=subprocess.PIPE).stdout


def pack(path, out_dir, name, command):
    """Packs PATH into OUT_DIR unless the packed file there is of the same
    content and packer; True when it packed."""
    with open(path, 'rb') as f:
        data = f.read()
    record = f'{name} {hashlib.sha256(data).hexdigest()}\n'
    target = os.path.join(out_dir, os.path.basename(path) + '.gz')
    stamp = path + '.packed'
    try:
        with open(stamp) as f:
            current = f.read() == record and os.path.isfile(target)
    except OSError:
        current = False
    if not current:
        packed = packed_bytes(data, path, command)
        # What the page will unpack must be what was packed.
        if gzip.decompress(packed) != data:
            raise RuntimeError(f'{name} packed {path} into a stream that does not unpack to it')
        temporary = target + '.part'
        with open(temporary, 'wb') as f:
            f.write(packed)
        os.replace(temporary, target)
        with open(stamp, 'w') as f:
            f.write(record)
    unpacked = os.path.join(out_dir, os.path.basename(path))
    if os.path.abspath(unpacked) != os.path.abspath(path) and os.path.isfile(unpacked):
        os.remove(unpacked)
    return not current


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    os.makedirs(argv[1], exist_ok=True)
    name, command = packer()
    if command is None:
        print('pack_files.py: zopfli is not installed (tools/install-deps.sh web installs it): '
              'packing with gzip -9, about 95 kB more for the page', file=sys.stderr)
    with concurrent.futures.ThreadPoolExecutor() as pool:
        packed = list(pool.map(lambda path: pack(path, argv[1], name, command), argv[2:]))
    print(f'pack_files.py: {sum(packed)} of {len(packed)} files packed anew ({name})')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
