#pragma once

#include <string>
#include <vector>

// How the C# test scaffold is written.
//   Classic: the scaffold as it has always been written, the test method alone, a starting point
//            that the tester completes (blank values, C++/CLI types, locals declared twice) and places
//            in a class before it compiles.
//   Compilable: a whole C# file that a test project compiles as it stands: the same sections, values
//            and calls as C# that compiles against the wrappers (typed placeholder values, C# types,
//            calls where Classic declares, each call's locals in a block of their own), in a public
//            class named after the file (CompilableScaffold).
enum class ScaffoldForm { Classic, Compilable };

// The test framework whose attributes mark the compilable scaffold's class and method: none, or
// [Test] (NUnit), [Fact] (xUnit.net), [TestClass] and [TestMethod] (MSTest), each with the using
// line of its namespace.
enum class TestFramework { None, NUnit, XUnit, MSTest };

// What the compilable scaffold's file holds around its method. The file opens
// System.Collections.Generic, System.IO and the wrappers' clrDBwrapper, the framework's namespace,
// then the namespaces of `usings` (such as that of PlatformWrapper and RMWrapper, where the platform
// keeps them elsewhere), each once. The classic form has none of this.
struct CompilableScaffold {
    // The namespace of the test class, a C# name such as "Shop.Tests"; empty: the global namespace.
    // The using lines go inside it, so that they bind the scaffold's names before any type of the
    // namespaces around it.
    std::string namespaceName;
    std::vector<std::string> usings;
    TestFramework framework = TestFramework::None;
};
