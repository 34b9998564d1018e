/*
 * Declares a .NET class that owns one native Bare through _pdao, its only data field besides what
 * it inherits.
 */
#pragma once
#include "common.h"
#include "Bare.h"
#include "DAOWrapper.h"
using namespace System;
using namespace System::Collections::Generic;
using namespace VantrelSpace;

namespace clrDBwrapper { 
	public ref class BareWrapper:public DAOWrapper
	{
	public:

		BareWrapper();
		~BareWrapper();
		!BareWrapper();

		RMWrapper^ save() ;
		RMWrapper^ delself() ;
		RMWrapper^ delAll() ;


		static RMWrapper^ FindAll(List<BareWrapper^>^% pnewlist);
		static RMWrapper^ FindByID(int id, BareWrapper^% pnewdao);

	public:
		void load();
		void savetoDao();
		/* This wrapper deletes the object, so two wrappers must not share one. */
		Bare*		_pdao = NULL;
	};
}
