#!/usr/bin/env bash
# Models stay free of widgets: a source file that is not a view (…View.*) and not in the
# platform layer, the shell's design kit or the process entry must not include a widget header.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

allowed='(View\.(h|cpp)$|^src/platform/|^src/shell/kit/|^src/main\.cpp$|^src/app/App\.cpp$)'
bad=$(grep -rlE '#include\s*<(QtWidgets/|Q(Widget|MainWindow|Dialog|MessageBox|PushButton|Label|LineEdit|Menu|SystemTrayIcon|Application)\b)' src 2>/dev/null \
  | grep -vE "$allowed" || true)
if [ -n "$bad" ]; then
  echo "Model files include widget headers (move the widget code into a …View file):" >&2
  echo "$bad" >&2
  exit 1
fi
