/*
 * Wraps a native Bare object for .NET callers: searches, saves and deletes go through shared
 * templates, and outcomes come back as an RMWrapper. save makes _pdao if it is null, and the
 * destructor or finalizer frees it.
 */
#include "BareWrapper.h"
#include "templateFun.h"
using namespace System::Runtime::InteropServices;
using namespace clrDBwrapper;

BareWrapper::BareWrapper()
{
}


BareWrapper::~BareWrapper()
{
	this->!BareWrapper();
}

BareWrapper::!BareWrapper()
{
	if (_pdao)
	{
		delete _pdao;
		// Null here makes a second run of the cleanup do nothing.
		_pdao = NULL;
	}
}

RMWrapper^  BareWrapper::FindAll(List<BareWrapper^>^% pnewlist)
{
	list<Bare*> daolist; 
	ResultMsg rm = Bare::FindAll(daolist); 
	copydaolistT<Bare,BareWrapper>(daolist, pnewlist);
	RMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);
	return ret;
}

RMWrapper^ BareWrapper::FindByID(int id, BareWrapper^% pnewdao)
{
	return findbyIdT<Bare,BareWrapper>(id,pnewdao);
}

RMWrapper^ BareWrapper::save()
{
	if( !_pdao )
	{
		_pdao = new Bare(); 
	}
	return saveT<Bare,BareWrapper>(_pdao, this); 
}

RMWrapper^ BareWrapper::delself()
{
	return delselfT(_pdao);
}

RMWrapper^ BareWrapper::delAll()
{
	return delAllT(_pdao);
}

void BareWrapper::load()
{
	_id = _pdao->_ID;
}

void BareWrapper::savetoDao()
{
}
