# SPDX-License-Identifier: MIT
"""Starts the Orca screen reader for a test, as /usr/bin/orca does, with two differences:

- every line of its debug log reaches the file at once (the stock launcher's file is buffered,
  so what Orca said last is lost when it is stopped);
- it does not look for other Orcas of this user: the stock launcher refuses to start beside one
  (and --replace kills it), and other tests run their own Orca on their own desktops at the same
  time. For the same reason this process keeps its own name (python3), so that no stock launcher
  elsewhere takes it for an Orca of its desktop.

    orca_launch.py PREFS_DIR DEBUG_FILE
"""

import sys

from orca import debug


def main():
    prefs_dir, debug_file = sys.argv[1:3]
    debug.debugLevel = debug.LEVEL_ALL
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(debug_file, "w", buffering=1, encoding="utf-8")

    from orca import orca

    manager = orca.getSettingsManager()
    manager.activate(prefs_dir, {})
    sys.path.insert(0, manager.getPrefsDir())
    return orca.main()


if __name__ == "__main__":
    sys.exit(main())
