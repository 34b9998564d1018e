// The DAO class of the table Probe of model.json, as the behaviour check runs it: it keeps what the
// wrapper hands it, and gives what the check sets.
#pragma once

#include "common.h"

#include <vector>

namespace VantrelSpace {
class Probe {
public:
    int _ID = 0;
    std::string _name;
    int _count = 0;

    static ResultMsg FindAll(std::list<Probe*>&) { return {}; }
    static ResultMsg QueryByName(std::string name, std::list<Probe*>&) { return key(name); }
    static ResultMsg DelByName(std::string name, int) { return key(name); }
    static inline std::vector<std::string> keys;  // each text key, as the DAO received it

    // A blob's bytes as saved, how often it was saved, and what its get method gives.
    struct Blob {
        std::vector<char> saved;
        int saves = 0;
        const char* data = nullptr;
        int size = 0;
    };
    Blob photo;
    Blob scan;
    ResultMsg savePhoto(char* data, int size) { return save(photo, data, size); }
    ResultMsg getPhoto(char*& data, int& size) { return get(photo, data, size); }
    ResultMsg saveScan(double* data, int size) { return save(scan, reinterpret_cast<char*>(data), size); }
    ResultMsg getScan(double*& data, int& size) {
        char* bytes = nullptr;
        ResultMsg rm = get(scan, bytes, size);
        data = reinterpret_cast<double*>(bytes);
        return rm;
    }

private:
    static ResultMsg key(const std::string& name) {
        keys.push_back(name);
        return {};
    }
    static ResultMsg save(Blob& blob, const char* data, int size) {
        ++blob.saves;
        blob.saved.assign(data, data + size);
        return {};
    }
    static ResultMsg get(const Blob& blob, char*& data, int& size) {
        data = const_cast<char*>(blob.data);
        size = blob.size;
        return {};
    }
};
}  // namespace VantrelSpace
