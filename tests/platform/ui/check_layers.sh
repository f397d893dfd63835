#!/bin/sh
# The user-interface layers include only downward: the core includes
# neither dialect, and the dialects never include each other.
# Usage: check_layers.sh <source root>
cd "$1/platform/ui" || exit 2
status=0
refuse() {  # what, pattern, files...
  what=$1 pattern=$2
  shift 2
  found=$(grep -Hn "#include \"platform/ui/$pattern/" "$@" 2>/dev/null)
  if [ -n "$found" ]; then
    echo "$what includes $pattern:"
    echo "$found"
    status=1
  fi
}
core=$(find . -maxdepth 1 -name '*.h' -o -maxdepth 1 -name '*.cpp'; find controls -name '*.h' -o -name '*.cpp' 2>/dev/null)
refuse "the core" forms $core
refuse "the core" dialog $core
refuse "the dialog dialect" forms $(find dialog -name '*.h' -o -name '*.cpp')
refuse "the forms dialect" dialog $(find forms -name '*.h' -o -name '*.cpp')
refuse "the forms dialect" toolbars $(find forms -name '*.h' -o -name '*.cpp')
# The toolbar kit sits over the core and the dialog dialect.
refuse "the core" toolbars $core
refuse "the dialog dialect" toolbars $(find dialog -name '*.h' -o -name '*.cpp')
refuse "the toolbar kit" forms $(find toolbars -name '*.h' -o -name '*.cpp')
exit $status
