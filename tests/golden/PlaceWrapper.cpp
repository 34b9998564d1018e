/*
 * Wraps native Place objects for .NET callers, converting the city text at the border. It goes out
 * through toNativeText and comes back as a new String in load, both in the ANSI code page.
 * Searches and deletes report through RMWrapper, and the wrapper owns the object in _pdao.
 */
#include "PlaceWrapper.h"
#include "templateFun.h"
using namespace System::Runtime::InteropServices;
using namespace clrDBwrapper;

PlaceWrapper::PlaceWrapper()
{
		_city = "Zürich"; 
		_people = 0; 
}


PlaceWrapper::~PlaceWrapper()
{
	this->!PlaceWrapper();
}

PlaceWrapper::!PlaceWrapper()
{
	if (_pdao)
	{
		delete _pdao;
		_pdao = NULL;
	}
}

RMWrapper^  PlaceWrapper::FindAll(List<PlaceWrapper^>^% pnewlist)
{
	list<Place*> daolist; 
	ResultMsg rm = Place::FindAll(daolist); 
	copydaolistT<Place,PlaceWrapper>(daolist, pnewlist);
	RMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);
	return ret;
}

RMWrapper^ PlaceWrapper::FindByID(int id, PlaceWrapper^% pnewdao)
{
	return findbyIdT<Place,PlaceWrapper>(id,pnewdao);
}

RMWrapper^ PlaceWrapper::save()
{
	if( !_pdao )
	{
		_pdao = new Place(); 
	}
	return saveT<Place,PlaceWrapper>(_pdao, this); 
}

RMWrapper^ PlaceWrapper::delself()
{
	return delselfT(_pdao);
}

RMWrapper^ PlaceWrapper::delAll()
{
	return delAllT(_pdao);
}

// A managed text as native text, in the system's ANSI code page; a null handle gives an empty text.
static string toNativeText(String^ text)
{
	string native;
	if (text == nullptr)
	{
		return native;
	}
	IntPtr ansi = Marshal::StringToHGlobalAnsi(text);
	try
	{
		// Takes its own copy of the bytes, so native stays valid after the buffer is released.
		native = static_cast<char*>(ansi.ToPointer());
	}
	finally
	{
		Marshal::FreeHGlobal(ansi);
	}
	return native;
}

RMWrapper^ PlaceWrapper::DelByCity(String^ city,int commitType ) 
{
	string strcity = ::toNativeText(city);
	ResultMsg rm = Place::DelByCity(strcity);
	RMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);
	return ret;
}
RMWrapper^ PlaceWrapper::DelByCity(String^ city) 
{
	return DelByCity(city,COMMIT_T_IMMEDIATELY);
}


void PlaceWrapper::load()
{
	// The id is only read from the native object; savetoDao does not write it back.
	_id = _pdao->_ID;
	_city = gcnew String(_pdao->_city.c_str());
	_people = _pdao->_people;
}

void PlaceWrapper::savetoDao()
{
	// Characters that the code page lacks do not survive: the ü of the default city is kept only
	// where the system's code page has it.
	_pdao->_city = ::toNativeText(_city);
	_pdao->_people = this->_people;
}
