#include "CompilableScaffoldFile.h"

#include "WrapperNames.h"
#include "WrapperScopes.h"

#include <algorithm>

namespace compilable_scaffold {

namespace {

// What the scaffold's own lines use: List<...>, File.ReadAllBytes and the wrapper classes.
constexpr std::string_view kNeeded[] = {"System.Collections.Generic", "System.IO", "clrDBwrapper"};

std::string_view firstPart(std::string_view name) { return name.substr(0, name.find('.')); }

std::vector<std::string_view> parts(std::string_view name) {
    std::vector<std::string_view> found;
    for (std::size_t from = 0;;) {
        const std::size_t dot = name.find('.', from);
        found.push_back(name.substr(from, dot - from));
        if (dot == std::string_view::npos) return found;
        from = dot + 1;
    }
}

bool isCSharpKeyword(std::string_view name) {
    const auto& keywords = VantrelSpace::wrapper_names::kCSharpKeywords;
    return std::find(std::begin(keywords), std::end(keywords), name) != std::end(keywords);
}

// Why the text is no namespace name that a C# file can declare or open; none when it is one.
std::optional<std::string> nameFault(std::string_view name) {
    const std::string quoted = "\"" + std::string(name) + "\"";
    for (const std::string_view part : parts(name)) {
        if (!VantrelSpace::wrapper_names::isIdentifier(part))
            return quoted + " is not a C# namespace name (identifiers [A-Za-z_][A-Za-z0-9_]* joined by \".\")";
        if (isCSharpKeyword(part)) return quoted + ": " + std::string(part) + " is a C# keyword";
    }
    return std::nullopt;
}

}  // namespace

std::string_view frameworkNamespace(TestFramework framework) {
    switch (framework) {
        case TestFramework::NUnit: return "NUnit.Framework";
        case TestFramework::XUnit: return "Xunit";
        case TestFramework::MSTest: return "Microsoft.VisualStudio.TestTools.UnitTesting";
        case TestFramework::None: break;
    }
    return {};
}

std::vector<std::string_view> openedNamespaces(const CompilableScaffold& file) {
    std::vector<std::string_view> opened(std::begin(kNeeded), std::end(kNeeded));
    // The framework's beside System's, as C# files usually order them.
    if (const std::string_view framework = frameworkNamespace(file.framework); !framework.empty())
        opened.insert(opened.begin() + 2, framework);
    for (const std::string& name : file.usings)
        if (std::find(opened.begin(), opened.end(), name) == opened.end()) opened.push_back(name);
    return opened;
}

std::optional<SettingFault> firstFault(const CompilableScaffold& file) {
    using Setting = SettingFault::Setting;
    for (const std::string& name : file.usings)
        if (std::optional<std::string> fault = nameFault(name)) return SettingFault{Setting::Using, *fault};
    if (file.namespaceName.empty()) return std::nullopt;
    if (std::optional<std::string> fault = nameFault(file.namespaceName))
        return SettingFault{Setting::Namespace, *fault};
    // The using lines stand inside the namespace, where C# looks a name up in the namespace itself
    // and in each one around it before the global one: "using System.IO;" inside Tests.System would
    // look for Tests.System.IO.
    const std::vector<std::string_view> declared = parts(file.namespaceName);
    for (const std::string_view opened : openedNamespaces(file)) {
        const std::string_view first = firstPart(opened);
        if (std::find(declared.begin() + 1, declared.end(), first) != declared.end())
            return SettingFault{Setting::Namespace,
                                "\"" + file.namespaceName + "\": a part after the first is named " + std::string(first) +
                                    ", which \"using " + std::string(opened) + ";\" would then find instead of the " +
                                    "namespace " + std::string(first)};
    }
    return std::nullopt;
}

}  // namespace compilable_scaffold
