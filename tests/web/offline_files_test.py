#!/usr/bin/env python3
"""offline_files.py on a small page folder, without a browser: every file
(in sub-folders too, but the worker and hidden files) is listed once with
the hash of its content, and every name index.html and the manifest give a
file carries that hash; a second run writes the same bytes; a changed file
changes its own name, index.html and the build's version, and nothing
else's; a changed worker is a new build of the same files.
    offline_files_test.py"""

import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, '..', '..', 'web', 'offline_files.py')

PAGE = """<!doctype html>
<link rel="stylesheet" href="page.css">
<link rel="manifest" href="manifest.webmanifest">
<link rel="help" href="https://example.org/help.css">
<script id="page-files" type="application/json">{}</script>
<script src="page.js"></script>
<script src="missing.js"></script>
"""
MANIFEST = {'name': 'Test', 'icons': [{'src': 'icons/big.png', 'sizes': '512x512'}]}
FILES = {'page.css': b'body {}', 'page.js': b'go();', 'program.data': bytes(range(256)) * 50,
         'icons/big.png': b'\x89PNG big', '.hidden': b'not a page file'}


def digest(data):
    return hashlib.sha256(data).hexdigest()[:16]


def snapshot(folder):
    found = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, 'rb') as f:
                found[os.path.relpath(path, folder)] = f.read()
    return found


def worker_list(folder):
    with open(os.path.join(folder, 'offline-worker.js'), encoding='utf-8') as f:
        text = f.read()
    build = re.search(r"const BUILD = '([0-9a-f]+)'", text).group(1)
    files = json.loads('[' + re.search(r'const FILES = \[(.*?),?\s*\];', text, re.S).group(1) + ']')
    return build, {f['url']: f['hash'] for f in files}


class OfflineFiles(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory(prefix='gallery-offline-files-')
        self.page = os.path.join(self.temp.name, 'page')
        os.makedirs(os.path.join(self.page, 'icons'))
        self.write('index.html', PAGE.encode())
        self.write('manifest.webmanifest', json.dumps(MANIFEST).encode())
        for name, data in FILES.items():
            self.write(name, data)
        self.template = os.path.join(self.temp.name, 'worker.js')
        with open(self.template, 'w', encoding='utf-8') as f:
            f.write("'use strict';\n/* @offline-files@ */\nuse(BUILD, FILES);\n")

    def tearDown(self):
        self.temp.cleanup()

    def write(self, name, data):
        with open(os.path.join(self.page, name), 'wb') as f:
            f.write(data)

    def read(self, name):
        with open(os.path.join(self.page, name), 'rb') as f:
            return f.read()

    def stamp(self):
        subprocess.run([sys.executable, SCRIPT, self.page, '--worker', self.template], check=True,
                       stdout=subprocess.DEVNULL)

    def test_every_file_is_listed_by_its_content(self):
        self.stamp()
        build, listed = worker_list(self.page)
        wanted = {f'{name}?v={digest(data)}': digest(data) for name, data in FILES.items()
                  if not name.startswith('.')}
        manifest = self.read('manifest.webmanifest')
        page = self.read('index.html')
        wanted[f'manifest.webmanifest?v={digest(manifest)}'] = digest(manifest)
        wanted['index.html'] = digest(page)
        self.assertEqual(listed, wanted)
        self.assertEqual(json.loads(manifest)['icons'][0]['src'], f'icons/big.png?v={digest(FILES["icons/big.png"])}')
        text = page.decode()
        for name in ('page.css', 'page.js', 'manifest.webmanifest'):
            self.assertEqual(len(re.findall(rf'="{re.escape(name)}\?v=[0-9a-f]{{16}}"', text)), 1, name)
        # What is no file of the folder is left as it was.
        self.assertIn('href="https://example.org/help.css"', text)
        self.assertIn('src="missing.js"', text)
        page_files = json.loads(re.search(r'id="page-files" type="application/json">(.*?)</script>',
                                          text).group(1))
        self.assertEqual(set(page_files.values()), set(wanted) - {'index.html'})
        self.assertEqual(page_files['program.data'], f'program.data?v={digest(FILES["program.data"])}')

    def test_a_second_run_writes_the_same_bytes(self):
        self.stamp()
        first = snapshot(self.page)
        self.stamp()
        self.assertEqual(snapshot(self.page), first)

    def test_a_changed_file_changes_its_name_and_the_build_alone(self):
        self.stamp()
        build, before = worker_list(self.page)
        # One file the page's script asks for, one index.html names.
        self.write('program.data', FILES['program.data'][:-1] + b'!')
        self.write('page.css', b'body { color: red }')
        self.stamp()
        new_build, after = worker_list(self.page)
        self.assertNotEqual(new_build, build)
        changed = set(before.items()) ^ set(after.items())
        self.assertEqual({url.split('?')[0] for url, _ in changed},
                         {'program.data', 'page.css', 'index.html'})
        self.assertIn(f'href="page.css?v={digest(b"body { color: red }")}"', self.read('index.html').decode())

    def test_a_changed_worker_is_a_new_build_of_the_same_files(self):
        self.stamp()
        build, before = worker_list(self.page)
        with open(self.template, 'a', encoding='utf-8') as f:
            f.write('// a new way of keeping the files\n')
        self.stamp()
        new_build, after = worker_list(self.page)
        self.assertNotEqual(new_build, build)
        self.assertEqual(after, before)


if __name__ == '__main__':
    unittest.main()
