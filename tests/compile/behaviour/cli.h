// What the C++/CLI compiler gives every translation unit, as the behaviour check of the generated
// wrappers (behaviour_check.py) runs it: the stand-ins of stand-ins/cli.h with bodies that do what
// the .NET documentation says of each. A managed exception is a __managedException that names its
// type; a reference through a null handle throws NullReferenceException instead of crashing, an
// index outside an array IndexOutOfRangeException. Marshal counts the native memory it has given and
// not had back. Nothing is ever collected: the process is short.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

struct __managedException {
    const char* type;
};

namespace System {
class String;
}

template <class T>
class __handle {
public:
    __handle() = default;
    __handle(decltype(nullptr)) {}
    __handle(T* object) : _object(object) {}
    template <class U>
        requires std::is_base_of_v<T, U>
    __handle(const __handle<U>& other) : _object(other.get()) {}
    __handle(const char* text)
        requires std::is_same_v<T, System::String>
        : _object(new T(text)) {}
    T* operator->() const { return &object(); }
    T* get() const { return _object; }
    friend bool operator==(const __handle& handle, decltype(nullptr)) { return handle._object == nullptr; }
    decltype(auto) operator[](int i) const
        requires requires(T& t) { t[i]; }
    {
        return object()[i];
    }

private:
    T& object() const {
        if (!_object) throw __managedException{"NullReferenceException"};
        return *_object;
    }
    T* _object = nullptr;
};

template <class T, class... Arguments>
__handle<T> __gcnew(Arguments&&... arguments) {
    return new T(static_cast<Arguments&&>(arguments)...);
}

namespace cli {
template <class T, int rank = 1>
class array {
public:
    explicit array(int length) : Length(length) {
        if (length < 0) throw __managedException{"OverflowException"};
        _items.resize(static_cast<std::size_t>(length));
    }
    T& operator[](int i) {
        if (i < 0 || i >= Length) throw __managedException{"IndexOutOfRangeException"};
        return _items[static_cast<std::size_t>(i)];
    }
    int Length;

private:
    std::vector<T> _items;
};
template <class T>
using pin_ptr = T*;
template <class T>
using interior_ptr = T*;
}  // namespace cli
using namespace cli;

namespace System {
class Object {};
class String : public Object {
public:
    String(const char* text) : text(text) {}
    std::string text;
};
using Byte = unsigned char;
struct IntPtr {
    explicit IntPtr(void* pointer) : _pointer(pointer) {}
    void* ToPointer() { return _pointer; }

private:
    void* _pointer;
};
namespace Collections::Generic {
template <class T>
class List : public Object {
public:
    void Add(T item) {
        items.push_back(item);
        Count = static_cast<int>(items.size());
    }
    int Count = 0;
    std::vector<T> items;
};
}  // namespace Collections::Generic
namespace Runtime::InteropServices {
class Marshal {
public:
    // A copy of the text in native memory, or a null pointer for a null string.
    static IntPtr StringToHGlobalAnsi(__handle<String> s) {
        if (s == nullptr) return IntPtr(nullptr);
        char* copy = static_cast<char*>(std::malloc(s->text.size() + 1));
        std::memcpy(copy, s->text.c_str(), s->text.size() + 1);
        ++outstanding;
        return IntPtr(copy);
    }
    static void FreeHGlobal(IntPtr hglobal) {
        if (!hglobal.ToPointer()) return;
        std::free(hglobal.ToPointer());
        --outstanding;
    }
    static void Copy(IntPtr source, __handle<cli::array<Byte>> destination, int startIndex, int length) {
        if (!source.ToPointer() || destination == nullptr) throw __managedException{"ArgumentNullException"};
        if (startIndex < 0 || length < 0 || startIndex + length > destination->Length)
            throw __managedException{"ArgumentOutOfRangeException"};
        for (int i = 0; i < length; ++i) (*destination.get())[startIndex + i] = static_cast<Byte*>(source.ToPointer())[i];
    }
    // The native memory given and not freed.
    static inline int outstanding = 0;
};
}  // namespace Runtime::InteropServices
}  // namespace System

#include "dotnet_names.h"
#include "msvc_keywords.h"
