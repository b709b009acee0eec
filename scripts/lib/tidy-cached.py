#!/usr/bin/env python3
"""clang-tidy over a compile database, one process per job, skipping sources
whose last check was clean and of which nothing has changed since.

    tidy-cached.py ROOT BUILD DB_DIR LOG JOBS CACHE [FILE_REGEX...]

ROOT is the checkout (its .clang-tidy is part of every key), BUILD the build
folder the database was made in, DB_DIR the folder of compile_commands.json.
Each checked source's output goes to LOG. A clean result is kept in CACHE
under a key made of the clang-tidy version, .clang-tidy, the compile command
and the contents of the source and of every header it includes (as the
compiler lists them), with the checkout and build folders named relatively,
so another checkout of the same sources finds it. System headers count by
path, size and time, which their packages change. A source with a finding is
never cached, so its findings are reported on every run. Entries unused for
30 days are removed. Exits 1 when clang-tidy failed on any source.
"""
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import time


def digest(*parts):
    h = hashlib.sha256()
    for part in parts:
        h.update(part if isinstance(part, bytes) else part.encode())
        h.update(b"\0")
    return h.hexdigest()


def file_digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class Checker:
    def __init__(self, root, build, db, cache):
        self.root, self.build, self.db, self.cache = root, build, db, cache
        tool = subprocess.run(["clang-tidy", "--version"], capture_output=True, text=True).stdout
        config = os.path.join(root, ".clang-tidy")
        self.common = digest(tool, file_digest(config) if os.path.exists(config) else "")

    def located(self, path):
        """The path relative to the build or checkout folder, tagged, or None."""
        for base, tag in ((self.build, "<build>"), (self.root, "<root>")):
            if path == base or path.startswith(base + os.sep):
                return tag + path[len(base):]
        return None

    def plain_arguments(self, entry):
        """The compile command without its output and dependency-file options."""
        args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
        if args and os.path.basename(args[0]) == "ccache":
            args = args[1:]
        kept, skip = [], False
        for a in args:
            if skip:
                skip = False
            elif a in ("-o", "-MF", "-MT", "-MQ"):
                skip = True
            elif a not in ("-c", "-MD", "-MMD"):
                kept.append(a)
        return kept

    def key(self, entry):
        """The entry's cache key, or None when its headers cannot be listed."""
        args = self.plain_arguments(entry)
        ran = subprocess.run(args + ["-M", "-MF", "-"], cwd=entry["directory"], capture_output=True)
        if ran.returncode != 0:
            return None
        rule = ran.stdout.decode(errors="replace").replace("\\\n", " ")
        names = [d.replace("\\ ", " ") for d in re.split(r"(?<!\\)\s+", rule.split(":", 1)[1]) if d]
        files = []
        for path in {os.path.normpath(os.path.join(entry["directory"], n)) for n in names}:
            name = self.located(path)
            if name is not None:
                files.append(name + " " + file_digest(path))
            else:
                st = os.stat(path)
                files.append(f"{path} {st.st_size} {st.st_mtime_ns}")
        # Sorted by the names as they go into the key, not by the absolute
        # paths: the checkout's own place would otherwise order them.
        return digest(self.common, " ".join(a.replace(self.build, "<build>").replace(self.root, "<root>") for a in args),
                      *sorted(files))

    def entry_path(self, key):
        return os.path.join(self.cache, key[:2], key)

    def check(self, entry):
        """(file, from the cache, clang-tidy's exit code, its output)"""
        key = self.key(entry)
        if key is not None and os.path.exists(self.entry_path(key)):
            os.utime(self.entry_path(key))
            return entry["file"], True, 0, ""
        ran = subprocess.run(["clang-tidy", "-p", self.db, "-quiet", entry["file"]], capture_output=True)
        text = (ran.stdout + ran.stderr).decode(errors="replace")
        clean = ran.returncode == 0 and not re.search(r": (error|warning): ", text)
        if clean and key is not None:
            path = self.entry_path(key)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path + ".tmp", "w") as f:
                f.write(os.path.relpath(entry["file"], self.root) + "\n")
            os.replace(path + ".tmp", path)
        return entry["file"], False, ran.returncode, text

    def prune(self, days=30):
        old = time.time() - days * 86400
        for folder, _, files in os.walk(self.cache):
            for f in files:
                path = os.path.join(folder, f)
                if os.path.getmtime(path) < old:
                    os.remove(path)


def main(argv):
    if len(argv) < 7:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    root, build, db, log_path, jobs, cache = argv[1:7]
    root, build, db = (os.path.abspath(p) for p in (root, build, db))
    patterns = [re.compile(p) for p in argv[7:]]
    entries = json.load(open(os.path.join(db, "compile_commands.json")))
    if patterns:
        entries = [e for e in entries if any(p.search(e["file"]) for p in patterns)]
    # The largest sources first, so that no long check is left running alone
    # at the end while the other processes have nothing more to do.
    entries.sort(key=lambda e: -os.path.getsize(e["file"]))
    checker = Checker(root, build, db, cache)
    status, cached = 0, 0
    with open(log_path, "w") as log, concurrent.futures.ThreadPoolExecutor(max(1, int(jobs))) as pool:
        for name, hit, code, text in pool.map(checker.check, entries):
            cached += hit
            if not hit:
                log.write(f"clang-tidy {name} (exit {code})\n{text}")
            if code != 0:
                status = 1
    print(f"clang-tidy: checked {len(entries) - cached} of {len(entries)} files, "
          f"{cached} unchanged since a clean check")
    checker.prune()
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
