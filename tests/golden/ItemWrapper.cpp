/*
 * Gives .NET callers access to native Item objects, with one number and a photo as their data.
 * Static methods work on stored items by way of Item and need no wrapper object; instance methods
 * work on the object in _pdao. save makes that object if it is null, but load, savetoDao and the
 * photo methods rely on it being there already. Native results are repacked as RMWrapper.
 */
#include "ItemWrapper.h"
#include "templateFun.h"
using namespace System::Runtime::InteropServices;
using namespace clrDBwrapper;

ItemWrapper::ItemWrapper()
{
		_code = 0; 
}


ItemWrapper::~ItemWrapper()
{
	this->!ItemWrapper();
}

ItemWrapper::!ItemWrapper()
{
	if (_pdao)
	{
		delete _pdao;
		// Marks the object as gone, so that a later cleanup does not delete it twice and a later
		// save makes a new one.
		_pdao = NULL;
	}
}

RMWrapper^  ItemWrapper::FindAll(List<ItemWrapper^>^% pnewlist)
{
	list<Item*> daolist; 
	ResultMsg rm = Item::FindAll(daolist); 
	copydaolistT<Item,ItemWrapper>(daolist, pnewlist);
	RMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);
	return ret;
}

RMWrapper^ ItemWrapper::FindByID(int id, ItemWrapper^% pnewdao)
{
	return findbyIdT<Item,ItemWrapper>(id,pnewdao);
}

RMWrapper^ ItemWrapper::save()
{
	if( !_pdao )
	{
		_pdao = new Item(); 
	}
	return saveT<Item,ItemWrapper>(_pdao, this); 
}

RMWrapper^ ItemWrapper::delself()
{
	return delselfT(_pdao);
}

RMWrapper^ ItemWrapper::delAll()
{
	return delAllT(_pdao);
}

RMWrapper^ ItemWrapper::savePhoto(cli::array<Byte>^ pphoto, int dataSize)
{
	// Null is treated as an empty array. With 4 bytes, a dataSize of 4 passes and 5 gives the
	// result code -1.
	if (dataSize < 0 || dataSize > (pphoto == nullptr ? 0 : pphoto->Length))
	{
		return gcnew RMWrapper(-1, "savePhoto: dataSize must be from 0 to the length of pphoto");
	}
	if (dataSize == 0)
	{
		ResultMsg rm = _pdao->savePhoto(NULL, 0);
		return gcnew RMWrapper(rm.rCode, rm.rMsg);
	}
	// Element 0 exists here, because dataSize is above 0 and within the length; the pin holds the
	// array in place during the native call.
	pin_ptr<Byte> pp = &pphoto[0];
	char* pch = reinterpret_cast<char*>(pp);
	ResultMsg rm = _pdao->savePhoto(pch, dataSize);
	RMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);
	return ret;
}

RMWrapper^ ItemWrapper::getPhoto(cli::array<Byte>^% pphoto, int% dataSize)
{
	char* pdata = NULL;
	int size = 0;
	ResultMsg rm = _pdao->getPhoto(pdata, size);
	// Guards the allocation below, which would throw on a negative size, and the copy, which needs
	// a real buffer.
	if (pdata == NULL || size < 0)
	{
		size = 0;
	}
	pphoto = gcnew cli::array<Byte>(size);
	if (size > 0)
	{
		Marshal::Copy((IntPtr)pdata, pphoto, 0, size);
	}
	dataSize = size;
	RMWrapper ^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);
	return ret;
}

RMWrapper^ ItemWrapper::FindByCode(int Code, List<ItemWrapper^>^% pnewlist)
{
	list<Item*> daolist; 
	ResultMsg rm = Item::FindByCode(Code,daolist);
	// The copy does not depend on rm, whose code and message reach the caller separately.
	copydaolistT<Item,ItemWrapper>(daolist, pnewlist);
	RMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);
	return ret;
}

RMWrapper^ ItemWrapper::QueryByCode(int code,List<ItemWrapper^>^% pnewlist)
{
	list<Item*> daolist; 
	ResultMsg rm = Item::QueryByCode(code,daolist);
	copydaolistT<Item,ItemWrapper>(daolist, pnewlist);
	RMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);
	return ret;
}

RMWrapper^ ItemWrapper::DelByCode(int code,int commitType ) 
{
	ResultMsg rm = Item::DelByCode(code);
	RMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);
	return ret;
}
RMWrapper^ ItemWrapper::DelByCode(int code) 
{
	return DelByCode(code,COMMIT_T_IMMEDIATELY);
}


void ItemWrapper::load()
{
	_id = _pdao->_ID;
	_code = _pdao->_code;
}

// Only _code is passed on; the id stays as the native object has it.
void ItemWrapper::savetoDao()
{
	_pdao->_code = this->_code;
}
