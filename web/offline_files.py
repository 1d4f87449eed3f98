#!/usr/bin/env python3
"""Names every file of the built page by its content and writes the page's
service worker with the list of them:
    offline_files.py PAGE_DIR [--worker TEMPLATE]

Every file of PAGE_DIR (but the worker itself) gets the hash of its content
(a packed one also that of the file inside).
index.html and manifest.webmanifest are rewritten so that each file they
name carries its hash in its URL (`page.js?v=<hash>`), and index.html's
`page-files` list gives the page's script the same URLs for the files it
fetches itself; then offline-worker.js is written from TEMPLATE (the
offline-worker.js beside this script) with every file, its hash and the
build's version, a hash of them all and of the template. Run again on the
same folder it writes the same bytes; run after a file of the folder
changed, it gives that file a new hash and the build a new version. The
web_page target runs it last; it may be run alone on a copy of the page
folder."""

import argparse
import gzip
import hashlib
import json
import os
import re
import sys

WORKER = 'offline-worker.js'
PAGE = 'index.html'
MANIFEST = 'manifest.webmanifest'
HASH_HEX = 16  # 64 bits of SHA-256: no two builds of one page share a name
MARKER = '/* @offline-files@ */'
# index.html's list of the files the page's script asks for by name.
PAGE_FILES = re.compile(r'(<script id="page-files" type="application/json">)(.*?)(</script>)', re.S)
# A file named in index.html, with or without an earlier hash.
REFERENCE = re.compile(r'((?:href|src)=")([^"?#:]+)(?:\?v=[0-9a-f]*)?(")')


def content_hash(data):
    return hashlib.sha256(data).hexdigest()[:HASH_HEX]


def page_files(page_dir):
    """The page's files by their names relative to page_dir, '/'-separated."""
    names = []
    for folder, dirs, files in os.walk(page_dir):
        dirs[:] = sorted(d for d in dirs if not d.startswith('.'))
        for name in files:
            if name.startswith('.'):
                continue
            relative = os.path.relpath(os.path.join(folder, name), page_dir).replace(os.sep, '/')
            if relative != WORKER:
                names.append(relative)
    return sorted(names)


def read(page_dir, name):
    with open(os.path.join(page_dir, name), 'rb') as f:
        return f.read()


def write_if_changed(path, data):
    try:
        with open(path, 'rb') as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    with open(path, 'wb') as f:
        f.write(data)


def versioned(name, hashes):
    return f'{name}?v={hashes[name]}'


def stamp_manifest(text, hashes):
    manifest = json.loads(text)
    for icon in manifest.get('icons', []):
        name = icon['src'].split('?', 1)[0]
        if name in hashes:
            icon['src'] = versioned(name, hashes)
    return json.dumps(manifest, indent=2, ensure_ascii=False) + '\n'


def stamp_page(text, hashes):
    if not PAGE_FILES.search(text):
        raise ValueError(f'{PAGE} has no <script id="page-files" type="application/json"> list')

    def reference(m):
        name = m.group(2)
        return m.group(1) + (versioned(name, hashes) if name in hashes else name) + m.group(3)

    text = REFERENCE.sub(reference, text)
    listed = {name: versioned(name, hashes) for name in sorted(hashes) if name != PAGE}
    return PAGE_FILES.sub(lambda m: m.group(1) + json.dumps(listed) + m.group(3), text)


def worker_text(template, hashes, unpacked):
    if MARKER not in template:
        raise ValueError(f'the worker template has no {MARKER} line')
    files = [{'url': name if name == PAGE else versioned(name, hashes), 'hash': hashes[name]}
             for name in sorted(hashes)]
    for entry, name in zip(files, sorted(hashes)):
        if name in unpacked:
            entry['unpacked'] = unpacked[name]
    # The worker's own code is part of the build: a new worker takes over
    # with a cache of its own.
    build = content_hash(template.encode() +
                         ''.join(f'{f["url"]} {f["hash"]}\n' for f in files).encode())
    declarations = (f"const BUILD = '{build}';\n"
                    f'const HASH_BYTES = {HASH_HEX // 2};\n'
                    'const FILES = [\n' +
                    ''.join(f'  {json.dumps(f)},\n' for f in files) + '];')
    return template.replace(MARKER, declarations), build


def stamp(page_dir, template_path):
    """Rewrites the folder's page and manifest and writes its worker;
    returns the build's version."""
    names = page_files(page_dir)
    if PAGE not in names:
        raise FileNotFoundError(f'{page_dir} has no {PAGE}')
    # The files that name others are hashed after those they name.
    hashes = {name: content_hash(read(page_dir, name)) for name in names
              if name not in (PAGE, MANIFEST)}
    if MANIFEST in names:
        manifest = stamp_manifest(read(page_dir, MANIFEST).decode('utf-8'), hashes).encode('utf-8')
        write_if_changed(os.path.join(page_dir, MANIFEST), manifest)
        hashes[MANIFEST] = content_hash(manifest)
    page = stamp_page(read(page_dir, PAGE).decode('utf-8'), hashes).encode('utf-8')
    write_if_changed(os.path.join(page_dir, PAGE), page)
    hashes[PAGE] = content_hash(page)
    # A packed file may come unpacked by the browser, from a host that labels
    # it as compressed in transfer: its content's hash then is the inner one.
    unpacked = {}
    for name in names:
        data = read(page_dir, name)
        if data[:2] == b'\x1f\x8b':
            unpacked[name] = content_hash(gzip.decompress(data))
    with open(template_path, encoding='utf-8') as f:
        worker, build = worker_text(f.read(), hashes, unpacked)
    write_if_changed(os.path.join(page_dir, WORKER), worker.encode('utf-8'))
    return build


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split('\n', 1)[0])
    parser.add_argument('page_dir')
    parser.add_argument('--worker', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), WORKER))
    args = parser.parse_args(argv[1:])
    try:
        build = stamp(args.page_dir, args.worker)
    except (OSError, ValueError) as error:
        print(f'offline_files.py: {error}', file=sys.stderr)
        return 1
    print(f'offline_files.py: build {build}, {len(page_files(args.page_dir))} files')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
