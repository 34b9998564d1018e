/*
 * Declares the managed class that pairs an item's _code with the native Item in _pdao. Photo bytes
 * are not kept in a field: they pass straight between the caller's array and the native object.
 */
#pragma once
#include "common.h"
#include "Item.h"
#include "DAOWrapper.h"
using namespace System;
using namespace System::Collections::Generic;
using namespace VantrelSpace;

namespace clrDBwrapper { 
	public ref class ItemWrapper:public DAOWrapper
	{
	public:
		int		_code;	//item code

		ItemWrapper();
		~ItemWrapper();
		!ItemWrapper();

		RMWrapper^ save() ;
		RMWrapper^ delself() ;
		RMWrapper^ delAll() ;

	  RMWrapper^ savePhoto(cli::array<Byte>^ pphoto, int dataSize);
	  // On return dataSize equals the length of the new array, 0 if there was no photo data.
	  RMWrapper^ getPhoto(cli::array<Byte>^% pphoto, int% dataSize);

		static RMWrapper^ FindAll(List<ItemWrapper^>^% pnewlist);
		static RMWrapper^ FindByID(int id, ItemWrapper^% pnewdao);
		static RMWrapper^ FindByCode(int Code, List<ItemWrapper^>^% pnewlist);

		static RMWrapper^ QueryByCode(int code,List<ItemWrapper^>^% pnewlist);

		static RMWrapper^ DelByCode(int code,int commitType ); 
		static RMWrapper^ DelByCode(int code); 

	public:
		void load();
		void savetoDao();
		// Null until save or outside code sets it; code that replaces it must deal with the old
		// object, as only the current one is deleted.
		Item*		_pdao = NULL;
	};
}
