#!/usr/bin/env bash
# Three checks that keep the tree in shape:
# - models stay free of widgets: a source file that is not a view (…View.*) and not in the platform
#   layer, the shell's design kit or the process entry must not include a Qt Widgets header;
# - files change only through plat::Files, which never replaces an existing item: no rename and no
#   copy that may overwrite anywhere else in src/;
# - every C++ file is formatted as .clang-format says.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

allowed='(View\.(h|cpp)$|^src/platform/|^src/shell/kit/|^src/main\.cpp$|^src/app/App\.cpp$)'
# Every public header of Qt Widgets, by module path or by class name.
widgets=$(find /usr/include -path '*/QtWidgets/Q*' -type f -printf '%f\n' 2>/dev/null | grep -v '\.h$' | sort -u \
  | paste -sd'|' || true)
pattern="#include\s*<(QtWidgets/|(${widgets:-QWidget|QApplication|QMenu|QDialog})>)"
bad=$(grep -rlE "$pattern" src 2>/dev/null | grep -vE "$allowed" || true)
if [ -n "$bad" ]; then
  echo "Model files include widget headers (move the widget code into a …View file):" >&2
  echo "$bad" >&2
  exit 1
fi

# rename(2) and its wrappers (std::filesystem::rename, QFile::rename, QDir::rename) replace what is
# at the target; std::filesystem's copies and QFile::copy may overwrite or leave a partial file. A
# call without arguments is no file rename (the workflow library's `rename()` asks for a new name).
replacing='\brename(at2?)?\s*\([^)]|std::filesystem::(copy|copy_file|rename)\b|\bcopy_file\s*\(|overwrite_existing|update_existing|QFile::copy\s*\('
bad=$(grep -rnE --include='*.cpp' --include='*.h' "$replacing" src 2>/dev/null | grep -vE '^src/platform/Files[^/]*:' || true)
if [ -n "$bad" ]; then
  echo "Files are moved and copied only through plat::Files (it never replaces an existing item):" >&2
  echo "$bad" >&2
  exit 1
fi

if command -v clang-format >/dev/null; then
  git ls-files -co --exclude-standard 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
    | xargs -r clang-format --dry-run -Werror
else
  echo "clang-format is missing: run scripts/setup.sh" >&2
  exit 1
fi
