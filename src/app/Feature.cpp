#include "app/Feature.h"

#include "app/Pref.h"

bool Feature::modified() const
{
    auto& defaults = Pref::defaults();
    switch (kind.tag) {
    case Kind::Case::toggle:
        return defaults.boolean(id);
    case Kind::Case::choice:
        // An empty option list has no default to compare with: it always counts as modified.
        return kind.options.isEmpty() || defaults.string(id) != kind.options.first();
    case Kind::Case::field:
        return !defaults.string(id).isEmpty();
    case Kind::Case::action:
    case Kind::Case::config:
        return false;
    }
    return false;
}

QString Feature::symbol() const
{
    return icon.isEmpty() ? Groups::symbol(group) : icon;
}
