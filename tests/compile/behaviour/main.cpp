// Runs the generated wrapper of the table Probe (model.json), translated into ISO C++, over the
// behaviour stand-ins: what its text conversions and blob accessors do with null, empty and
// mismatched data, and whether they give back the native memory they take. Prints each failure and
// exits 1 when there is one.

#include "ProbeWrapper.h"

#include <cstdio>
#include <functional>

using namespace clrDBwrapper;
using System::Runtime::InteropServices::Marshal;

namespace {

int failures = 0;

// Notes a failure and returns, so the code after a failed check still runs and must guard its own
// use of what was checked.
void expect(bool holds, const char* what) {
    if (holds) return;
    std::printf("%s\n", what);
    ++failures;
}

// Runs a step of the check; a managed or native exception is a failure of its own.
void step(const char* what, const std::function<void()>& run) {
    // An exception ends only the step it came from: it counts as one failure, and the steps after
    // it still run.
    try {
        run();
    } catch (const __managedException& e) {
        std::printf("%s: threw %s\n", what, e.type);
        ++failures;
    } catch (const std::exception& e) {
        std::printf("%s: threw %s\n", what, e.what());
        ++failures;
    }
}

// Builds a managed array from plain numbers, each cut to one byte, so values should lie from 0 to
// 255. An empty list gives an array of length 0, which the cases below keep apart from a null
// handle.
__handle<cli::array<Byte>> bytes(const std::vector<int>& values) {
    __handle<cli::array<Byte>> array = __gcnew<cli::array<Byte>>(static_cast<int>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) array[static_cast<int>(i)] = static_cast<Byte>(values[i]);
    return array;
}


}  // namespace

int main() {
    __handle<ProbeWrapper> wrapper = __gcnew<ProbeWrapper>();
    Probe* dao = new Probe();
    // The check keeps its own pointer to the DAO object, so it can set what the wrapper reads and
    // look at what the wrapper wrote.
    wrapper->_pdao = dao;

    // What would crash comes last, so that each failure before it is seen.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    __handle<System::Collections::Generic::List<__handle<ProbeWrapper>>> found =
        __gcnew<System::Collections::Generic::List<__handle<ProbeWrapper>>>();
    step("texts", [&] {
        wrapper->_name = "Bern";
        wrapper->savetoDao();
        expect(dao->_name == "Bern", "savetoDao: a text member reaches the DAO");
        ProbeWrapper::QueryByName("Ulm", found);
        ProbeWrapper::DelByName("Ulm", 7, COMMIT_T_IMMEDIATELY);
        // The keys are recorded in call order in one static list, so the comparison also shows
        // that each call reached the DAO exactly once.
        expect(Probe::keys == std::vector<std::string>{"Ulm", "Ulm"}, "find and del: a text key reaches the DAO");
        // Runs after all three conversions of the step; a single one that did not free its copy
        // would leave the count above zero.
        expect(Marshal::outstanding == 0, "a text conversion keeps the native memory it takes");
    });

    struct Save {
        const char* what;
        // The call is held back in a function so that it runs inside step, where an exception is
        // caught and reported under the name of the case.
        std::function<__handle<RMWrapper>()> call;
        int code;
        std::vector<char> saved;  // when it reaches the DAO
    };
    const std::string refusal = "savePhoto: dataSize must be from 0 to the length of pphoto";
    const Save saves[] = {
        {"savePhoto: null array, size 0", [&] { return wrapper->savePhoto(nullptr, 0); }, 0, {}},
        {"savePhoto: empty array, size 0", [&] { return wrapper->savePhoto(bytes({}), 0); }, 0, {}},
        {"savePhoto: three bytes, size 0", [&] { return wrapper->savePhoto(bytes({1, 2, 3}), 0); }, 0, {}},
        {"savePhoto: three bytes, size 2", [&] { return wrapper->savePhoto(bytes({1, 2, 3}), 2); }, 0, {1, 2}},
        {"savePhoto: three bytes, size 3", [&] { return wrapper->savePhoto(bytes({1, 2, 3}), 3); }, 0, {1, 2, 3}},
        {"savePhoto: three bytes, size 4", [&] { return wrapper->savePhoto(bytes({1, 2, 3}), 4); }, -1, {}},
        {"savePhoto: three bytes, size -1", [&] { return wrapper->savePhoto(bytes({1, 2, 3}), -1); }, -1, {}},
        {"savePhoto: null array, size 1", [&] { return wrapper->savePhoto(nullptr, 1); }, -1, {}},
        {"saveScan: null array, size 0", [&] { return wrapper->saveScan(nullptr, 0); }, 0, {}},
        {"saveScan: eight bytes, size 9", [&] { return wrapper->saveScan(bytes({1, 2, 3, 4, 5, 6, 7, 8}), 9); }, -1, {}},
    };
    for (const Save& save : saves) {
        step(save.what, [&] {
            const int before = dao->photo.saves + dao->scan.saves;
            // Both blobs start with a 9, which no case expects. An expected empty result can then
            // be told from a blob that was never written.
            dao->photo.saved = dao->scan.saved = {9};
            const __handle<RMWrapper> rm = save.call();
            // The saves of both blobs are added up, so one test serves the photo and the scan
            // cases: exactly one save must have arrived.
            const bool reached = dao->photo.saves + dao->scan.saves == before + 1;
            if (save.code == 0) {
                expect(rm->rCode == 0 && reached, save.what);
                // Exactly one blob may match. For three bytes with size 2, the photo holds {1, 2}
                // and the scan still holds {9}; if neither or both matched, the check would fail.
                expect((dao->photo.saved == save.saved) != (dao->scan.saved == save.saved), save.what);
            } else {
                expect(rm->rCode == save.code && !reached, save.what);
                // The message names savePhoto and its parameter, so only the cases whose name
                // starts with savePhoto are compared with it; for saveScan the first condition
                // holds and the text is not looked at.
                expect(std::string(save.what).rfind("savePhoto", 0) != 0 || rm->rMsg == refusal, save.what);
            }
        });
    }

    struct Get {
        const char* what;
        const char* data;
        int size;
        std::vector<int> expected;
    };
    // There is no closing zero, so the size alone says where the data ends.
    const char stored[] = {'a', 'b', 'c'};
    for (const Get& get : {Get{"getPhoto: no blob", nullptr, 0, {}}, Get{"getPhoto: no data, size 5", nullptr, 5, {}},
                           Get{"getPhoto: size -2", stored, -2, {}}, Get{"getPhoto: three bytes", stored, 3, {'a', 'b', 'c'}}}) {
        step(get.what, [&] {
            dao->photo.data = get.data;
            dao->photo.size = get.size;
            __handle<cli::array<Byte>> data = nullptr;
            // Starts at a value that no case accepts, as the handle starts at null, so the wrapper
            // must set both itself, also when there is no blob.
            int size = -1;
            expect(wrapper->getPhoto(data, size)->rCode == 0, get.what);
            // The array's length and the reported size must agree with each other and with the
            // case. No data with size 5, and data with size -2, must both come out as an empty
            // array and 0.
            expect(data != nullptr && data->Length == static_cast<int>(get.expected.size()) &&
                       size == data->Length,
                   get.what);
            // The handle is tested again because a failed check above does not stop the step.
            for (int i = 0; data != nullptr && i < data->Length && i < size; ++i) expect(data[i] == get.expected[i], get.what);
        });
    }
    step("getScan: no blob", [&] {
        __handle<cli::array<Byte>> data = nullptr;
        int size = -1;
        wrapper->getScan(data, size);
        expect(data != nullptr && data->Length == 0 && size == 0, "getScan: no blob gives an empty array");
    });
    step("null texts", [&] {
        // The list is static and still holds the two keys of the first step.
        Probe::keys.clear();
        wrapper->_name = nullptr;
        wrapper->savetoDao();
        // The DAO's name was "Bern" since the first step, so an empty text here shows that the
        // null was really carried over and not skipped.
        expect(dao->_name.empty(), "savetoDao: a null text member reaches the DAO as an empty text");
        ProbeWrapper::QueryByName(nullptr, found);
        ProbeWrapper::DelByName(nullptr, 7, COMMIT_T_IMMEDIATELY);
        expect(Probe::keys == std::vector<std::string>{"", ""}, "find and del: a null text key reaches the DAO as an empty text");
    });
    return failures == 0 ? 0 : 1;
}
