#pragma once

// The rules of the compilable scaffold's file around its method (CompilableScaffold): the
// namespaces it opens, those of the test frameworks, and which settings it cannot take. The emitter
// writes the file by them, and the tool and the run refuse a setting by the one check below.

#include "ScaffoldForm.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace compilable_scaffold {

// The namespace of the framework's attributes; empty for none.
std::string_view frameworkNamespace(TestFramework framework);

// The namespaces of the file's using lines, in their order, each once: those the scaffold needs,
// the framework's, then the settings' own.
std::vector<std::string_view> openedNamespaces(const CompilableScaffold& file);

// A setting that would not compile, and why, worded after its value:
//   "Shop.1Tests" is not a C# namespace name (identifiers [A-Za-z_][A-Za-z0-9_]* joined by ".")
struct SettingFault {
    enum class Setting { Namespace, Using } setting;
    std::string message;
};
std::optional<SettingFault> firstFault(const CompilableScaffold& file);

}  // namespace compilable_scaffold
