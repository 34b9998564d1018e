// What the C++/CLI compiler gives every translation unit, in ISO C++, for the compile check of the
// generated wrappers (compile_check.py): handles, gcnew, the namespace cli and the types of the
// .NET class library that the generated code uses. The names the translation brings in begin with
// two underscores, which no model's name may, so that they meet no name of the code. The other
// public names of the namespaces the code opens are declared in dotnet_names.h, which the check
// writes from naming/DotNetNames.inc.
#pragma once

#include <type_traits>

namespace System {
class String;
}

// T^: a handle to a managed object. A handle converts from a handle of a derived class, from
// nullptr, and, for a String^, from a string literal, as in C++/CLI; h->m and h[i] reach the object,
// and h == nullptr tells whether it is null.
template <class T>
class __handle {
public:
    __handle() = default;
    __handle(decltype(nullptr)) {}
    __handle(T* object) : _object(object) {}
    template <class U>
        requires std::is_base_of_v<T, U>
    __handle(const __handle<U>& other) : _object(other.get()) {}
    __handle(const char*)
        requires std::is_same_v<T, System::String>
    {}
    __handle(const wchar_t*)
        requires std::is_same_v<T, System::String>
    {}
    T* operator->() const { return _object; }
    T* get() const { return _object; }
    friend bool operator==(const __handle& handle, decltype(nullptr)) { return handle._object == nullptr; }
    decltype(auto) operator[](int i) const
        requires requires(T& t) { t[i]; }
    {
        return (*_object)[i];
    }

private:
    T* _object = nullptr;
};

// gcnew T(arguments)
template <class T, class... Arguments>
__handle<T> __gcnew(Arguments&&... arguments) {
    return new T(static_cast<Arguments&&>(arguments)...);
}

// The names C++/CLI brings into every scope.
namespace cli {
template <class T, int rank = 1>
class array {
public:
    explicit array(int length);
    T& operator[](int i);
    int Length;
};
template <class T>
using pin_ptr = T*;
template <class T>
using interior_ptr = T*;
template <class T, class U>
T safe_cast(U u);
}  // namespace cli
using namespace cli;

// The types of the class library that the generated code uses.
namespace System {
class Object {};
class String : public Object {
public:
    String(const char* text);
    String(const wchar_t* text);
};
using Byte = unsigned char;
struct IntPtr {
    explicit IntPtr(void* pointer);
    void* ToPointer();
};
namespace Collections::Generic {
template <class T>
class List : public Object {
public:
    void Add(T item);
    int Count;
};
}  // namespace Collections::Generic
namespace Runtime::InteropServices {
class Marshal {
public:
    // Native memory that the caller frees with FreeHGlobal; a null pointer for a null string.
    static IntPtr StringToHGlobalAnsi(__handle<String> s);
    static void FreeHGlobal(IntPtr hglobal);
    // Refuses a null source.
    static void Copy(IntPtr source, __handle<cli::array<Byte>> destination, int startIndex, int length);
};
}  // namespace Runtime::InteropServices
}  // namespace System

#include "dotnet_names.h"
#include "msvc_keywords.h"
