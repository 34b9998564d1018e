// The templates that the generated wrappers call, as the compile check of the generated wrappers
// stands them in. Each checks what it relies on: that the wrapper's _id is the one of DAOWrapper
// (a member of that name would hide it, and load() would set that one instead) and that the DAO
// class has one record ID _ID, an int.
#pragma once

#include <list>
#include <type_traits>

template <class Dao, class Wrapper>
constexpr bool __membersAsTheTemplatesNeedThem() {
    static_assert(std::is_same_v<decltype(&Wrapper::_id), int clrDBwrapper::DAOWrapper::*>,
                  "the wrapper's _id must be the one it inherits from DAOWrapper");
    static_assert(std::is_same_v<decltype(&Dao::_ID), int Dao::*>, "the DAO class must have one record ID _ID, an int");
    return true;
}

template <class Dao, class Wrapper>
void copydaolistT(std::list<Dao*>& found,
                  __handle<System::Collections::Generic::List<__handle<Wrapper>>>& wrappers) {
    static_assert(__membersAsTheTemplatesNeedThem<Dao, Wrapper>());
    for (Dao* dao : found) {
        __handle<Wrapper> wrapper = __gcnew<Wrapper>();
        wrapper->_pdao = dao;
        wrapper->load();
        wrappers->Add(wrapper);
    }
}

template <class Dao, class Wrapper>
__handle<clrDBwrapper::RMWrapper> findbyIdT(int id, __handle<Wrapper>& found) {
    static_assert(__membersAsTheTemplatesNeedThem<Dao, Wrapper>());
    found = __gcnew<Wrapper>();
    found->_pdao = new Dao();
    found->_pdao->_ID = id;
    found->load();
    return __gcnew<clrDBwrapper::RMWrapper>(0, "");
}

template <class Dao, class Wrapper>
__handle<clrDBwrapper::RMWrapper> saveT(Dao* dao, __handle<Wrapper> wrapper) {
    static_assert(__membersAsTheTemplatesNeedThem<Dao, Wrapper>());
    wrapper->savetoDao();
    wrapper->_id = dao->_ID;
    return __gcnew<clrDBwrapper::RMWrapper>(0, "");
}

template <class Dao>
__handle<clrDBwrapper::RMWrapper> delselfT(Dao* dao) {
    return __gcnew<clrDBwrapper::RMWrapper>(dao ? 0 : 1, "");
}

template <class Dao>
__handle<clrDBwrapper::RMWrapper> delAllT(Dao* dao) {
    return __gcnew<clrDBwrapper::RMWrapper>(dao ? 0 : 1, "");
}
