/*
 * Lets .NET code search, save and delete native Gadget objects. The static searches and deletes
 * convert text arguments, call Gadget and turn its ResultMsg into an RMWrapper; searches also pass
 * the native list to copydaolistT to fill the caller's list. Instance work goes through _pdao:
 * load copies the native fields into the managed ones, and savetoDao copies them back without the
 * id. save makes _pdao if it is null, while load, savetoDao and the image and sample methods need
 * it set beforehand.
 */
#include "GadgetWrapper.h"
#include "templateFun.h"
using namespace System::Runtime::InteropServices;
using namespace clrDBwrapper;

GadgetWrapper::GadgetWrapper()
{
		_count = 0; 
		_level = 3; 
		_label = ""; 
		_title = "draft"; 
		_weight = 0.0; 
		_ratio = 1.5; 
}


GadgetWrapper::~GadgetWrapper()
{
	// .NET callers reach the destructor as Dispose; sharing the finalizer's cleanup frees the
	// native object whichever of the two comes first.
	this->!GadgetWrapper();
}

GadgetWrapper::!GadgetWrapper()
{
	if (_pdao)
	{
		delete _pdao;
		_pdao = NULL;
	}
}

RMWrapper^  GadgetWrapper::FindAll(List<GadgetWrapper^>^% pnewlist)
{
	list<Gadget*> daolist; 
	ResultMsg rm = Gadget::FindAll(daolist); 
	// Runs whatever code the search gave, so a caller must read the returned result as well as the
	// list. daolist holds raw pointers, and its own end deletes none of the objects.
	copydaolistT<Gadget,GadgetWrapper>(daolist, pnewlist);
	RMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);
	return ret;
}

RMWrapper^ GadgetWrapper::FindByID(int id, GadgetWrapper^% pnewdao)
{
	return findbyIdT<Gadget,GadgetWrapper>(id,pnewdao);
}

RMWrapper^ GadgetWrapper::save()
{
	// The constructor makes no native object; the one made here stays in _pdao and is reused by
	// later saves.
	if( !_pdao )
	{
		_pdao = new Gadget(); 
	}
	return saveT<Gadget,GadgetWrapper>(_pdao, this); 
}

RMWrapper^ GadgetWrapper::delself()
{
	return delselfT(_pdao);
}

RMWrapper^ GadgetWrapper::delAll()
{
	return delAllT(_pdao);
}

RMWrapper^ GadgetWrapper::saveImage(cli::array<Byte>^ pimage, int dataSize)
{
	// A null array counts as length 0, so null with size 0 passes. For an array of 10 bytes, sizes
	// 0 to 10 pass, while -1 and 11 are refused before _pdao is used.
	if (dataSize < 0 || dataSize > (pimage == nullptr ? 0 : pimage->Length))
	{
		return gcnew RMWrapper(-1, "saveImage: dataSize must be from 0 to the length of pimage");
	}
	// An empty or null array has no element 0 to pin, so size 0 must leave before the pinning
	// below.
	if (dataSize == 0)
	{
		ResultMsg rm = _pdao->saveImage(NULL, 0);
		return gcnew RMWrapper(rm.rCode, rm.rMsg);
	}
	// Pinning keeps the garbage collector from moving the array while native code reads it. The
	// pin ends with this method, so pch must not be kept beyond the call.
	pin_ptr<Byte> pp = &pimage[0];
	char* pch = reinterpret_cast<char*>(pp);
	ResultMsg rm = _pdao->saveImage(pch, dataSize);
	RMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);
	return ret;
}

RMWrapper^ GadgetWrapper::getImage(cli::array<Byte>^% pimage, int% dataSize)
{
	char* pdata = NULL;
	int size = 0;
	ResultMsg rm = _pdao->getImage(pdata, size);
	// A null buffer or a negative size is turned into 0, so the caller gets an empty array rather
	// than null, and nothing is read from pdata.
	if (pdata == NULL || size < 0)
	{
		size = 0;
	}
	pimage = gcnew cli::array<Byte>(size);
	if (size > 0)
	{
		Marshal::Copy((IntPtr)pdata, pimage, 0, size);
	}
	dataSize = size;
	RMWrapper ^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);
	return ret;
}

RMWrapper^ GadgetWrapper::saveSamples(cli::array<Byte>^ psamples, int dataSize)
{
	// The limit is the length of a Byte array, so dataSize counts bytes, not doubles: two doubles
	// of 8 bytes need 16.
	if (dataSize < 0 || dataSize > (psamples == nullptr ? 0 : psamples->Length))
	{
		return gcnew RMWrapper(-1, "saveSamples: dataSize must be from 0 to the length of psamples");
	}
	if (dataSize == 0)
	{
		ResultMsg rm = _pdao->saveSamples(NULL, 0);
		return gcnew RMWrapper(rm.rCode, rm.rMsg);
	}
	pin_ptr<Byte> pp = &psamples[0];
	char* pch = reinterpret_cast<char*>(pp);
	ResultMsg rm = _pdao->saveSamples((double*)pch, dataSize);
	RMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);
	return ret;
}

RMWrapper^ GadgetWrapper::getSamples(cli::array<Byte>^% psamples, int% dataSize)
{
	double* pdata = NULL;
	int size = 0;
	ResultMsg rm = _pdao->getSamples(pdata, size);
	if (pdata == NULL || size < 0)
	{
		size = 0;
	}
	psamples = gcnew cli::array<Byte>(size);
	if (size > 0)
	{
		// size is taken as a number of bytes although pdata points to doubles, since the target is
		// a Byte array.
		Marshal::Copy((IntPtr)pdata, psamples, 0, size);
	}
	dataSize = size;
	RMWrapper ^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);
	return ret;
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
	// The unmanaged copy must be released even if the assignment below throws, as it can when
	// memory runs out.
	try
	{
		// Copies the characters up to the first zero, so a text with a zero character inside is
		// cut there.
		native = static_cast<char*>(ansi.ToPointer());
	}
	finally
	{
		Marshal::FreeHGlobal(ansi);
	}
	return native;
}

RMWrapper^ GadgetWrapper::FindByCount(int Count, List<GadgetWrapper^>^% pnewlist)
{
	list<Gadget*> daolist; 
	ResultMsg rm = Gadget::FindByCount(Count,daolist);
	copydaolistT<Gadget,GadgetWrapper>(daolist, pnewlist);
	RMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);
	return ret;
}

RMWrapper^ GadgetWrapper::FindByLabel(String^ Label, List<GadgetWrapper^>^% pnewlist)
{
	list<Gadget*> daolist; 
	string strLabel = ::toNativeText(Label);
	ResultMsg rm = Gadget::FindByLabel(strLabel,daolist);
	copydaolistT<Gadget,GadgetWrapper>(daolist, pnewlist);
	RMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);
	return ret;
}

RMWrapper^ GadgetWrapper::FindByWeight(double Weight, List<GadgetWrapper^>^% pnewlist)
{
	list<Gadget*> daolist; 
	ResultMsg rm = Gadget::FindByWeight(Weight,daolist);
	copydaolistT<Gadget,GadgetWrapper>(daolist, pnewlist);
	RMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);
	return ret;
}

RMWrapper^ GadgetWrapper::FindByLegacy( Legacy, List<GadgetWrapper^>^% pnewlist)
{
	list<Gadget*> daolist; 
	ResultMsg rm = Gadget::FindByLegacy(Legacy,daolist);
	copydaolistT<Gadget,GadgetWrapper>(daolist, pnewlist);
	RMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);
	return ret;
}

RMWrapper^ GadgetWrapper::QueryByLabel(String^ label,List<GadgetWrapper^>^% pnewlist)
{
	list<Gadget*> daolist; 
	string strlabel = ::toNativeText(label);
	ResultMsg rm = Gadget::QueryByLabel(strlabel,daolist);
	copydaolistT<Gadget,GadgetWrapper>(daolist, pnewlist);
	RMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);
	return ret;
}

RMWrapper^ GadgetWrapper::QueryByMix(int count,String^ label,double weight,List<GadgetWrapper^>^% pnewlist)
{
	list<Gadget*> daolist; 
	string strlabel = ::toNativeText(label);
	ResultMsg rm = Gadget::QueryByMix(count,strlabel,weight,daolist);
	copydaolistT<Gadget,GadgetWrapper>(daolist, pnewlist);
	RMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);
	return ret;
}

RMWrapper^ GadgetWrapper::QueryAll(List<GadgetWrapper^>^% pnewlist)
{
	list<Gadget*> daolist; 
	ResultMsg rm = Gadget::QueryAll(daolist);
	copydaolistT<Gadget,GadgetWrapper>(daolist, pnewlist);
	RMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);
	return ret;
}

RMWrapper^ GadgetWrapper::DelByTitle(String^ title,int commitType ) 
{
	string strtitle = ::toNativeText(title);
	ResultMsg rm = Gadget::DelByTitle(strtitle);
	RMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);
	return ret;
}
RMWrapper^ GadgetWrapper::DelByTitle(String^ title) 
{
	return DelByTitle(title,COMMIT_T_IMMEDIATELY);
}


RMWrapper^ GadgetWrapper::DelByMix(double weight,int count,String^ title,int commitType ) 
{
	string strtitle = ::toNativeText(title);
	// The order differs from QueryByMix, which takes count first and weight last.
	ResultMsg rm = Gadget::DelByMix(weight,count,strtitle);
	RMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);
	return ret;
}
RMWrapper^ GadgetWrapper::DelByMix(double weight,int count,String^ title) 
{
	return DelByMix(weight,count,title,COMMIT_T_IMMEDIATELY);
}


RMWrapper^ GadgetWrapper::DelEverything(int commitType ) 
{
	ResultMsg rm = Gadget::DelEverything();
	RMWrapper^ ret = gcnew RMWrapper(rm.rCode, rm.rMsg);
	return ret;
}
RMWrapper^ GadgetWrapper::DelEverything() 
{
	return DelEverything(COMMIT_T_IMMEDIATELY);
}


// Overwrites the managed fields, so edits not yet passed on by savetoDao are lost.
void GadgetWrapper::load()
{
	_id = _pdao->_ID;
	_count = _pdao->_count;
	_level = _pdao->_level;
	// Reads the bytes in the ANSI code page, the reverse of toNativeText, and gives a String that
	// is never null.
	_label = gcnew String(_pdao->_label.c_str());
	_title = gcnew String(_pdao->_title.c_str());
	_weight = _pdao->_weight;
	_ratio = _pdao->_ratio;
	_legacy = _pdao->_legacy;
}

// _ID is left out, so a change to the managed _id does not reach the native object here.
void GadgetWrapper::savetoDao()
{
	_pdao->_count = this->_count;
	_pdao->_level = this->_level;
	// A null label is stored as empty text; a later load gives back an empty String, not null.
	_pdao->_label = ::toNativeText(_label);
	_pdao->_title = ::toNativeText(_title);
	_pdao->_weight = this->_weight;
	_pdao->_ratio = this->_ratio;
	_pdao->_legacy = this->_legacy;
}
