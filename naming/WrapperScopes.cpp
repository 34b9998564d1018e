#include "WrapperScopes.h"

#include <string_view>
#include <unordered_map>
#include <utility>

namespace VantrelSpace::wrapper_names {

namespace {

struct Kinds {
    unsigned kinds = 0;
    std::string_view what;
};

// Every name of the lists, once, with all its kinds: built on the first look-up.
const std::unordered_map<std::string_view, Kinds>& allNames() {
    static const std::unordered_map<std::string_view, Kinds> names = [] {
        std::unordered_map<std::string_view, Kinds> m;
        auto add = [&m](const auto& list, NameKind kind) {
            for (const std::string_view name : list) m[name].kinds |= kind;
        };
        add(kCppKeywords, cppKeyword);
        add(kCliKeywords, cliKeyword);
        add(kMsvcKeywords, msvcKeyword);
        add(kCliMemberDeclarationKeywords, cliMemberDeclarationKeyword);
        add(kCSharpKeywords, cSharpKeyword);
        for (const UsedName& used : kUsedNames) {
            Kinds& k = m[used.name];
            k.kinds |= usedName;
            k.what = used.what;
        }
        return m;
    }();
    return names;
}

}  // namespace

const DotNetName* dotNetNameOf(std::string_view name) {
    static const std::unordered_map<std::string_view, const DotNetName*> names = [] {
        std::unordered_map<std::string_view, const DotNetName*> m;
        for (const DotNetName& n : kDotNetNames) m.try_emplace(n.name, &n);
        return m;
    }();
    const auto found = names.find(name);
    return found == names.end() ? nullptr : found->second;
}

unsigned listedKinds(std::string_view name, std::string_view* what) {
    const auto& names = allNames();
    const auto found = names.find(name);
    if (found == names.end()) return 0;
    if (what) *what = found->second.what;
    return found->second.kinds;
}

}  // namespace VantrelSpace::wrapper_names
