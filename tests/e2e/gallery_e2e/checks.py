"""A list of named checks: every one is tried, each failure is told, and
the session fails if any did."""

import sys


class Checks:
    def __init__(self, session):
        self.session = session
        self.failures = []

    def that(self, condition, what, detail=""):
        status = "ok  " if condition else "FAIL"
        print(f"{status} {what}" + (f" ({detail})" if detail else ""))
        if not condition:
            self.failures.append(what)
        return condition

    def finish(self):
        if self.failures:
            print(f"{self.session}: {len(self.failures)} check(s) failed", file=sys.stderr)
            return 1
        print(f"{self.session}: all checks passed")
        return 0
