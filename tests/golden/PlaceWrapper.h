/*
 * Declares the managed class for a native Place, which mirrors two of its values and owns the
 * object itself.
 */
#pragma once
#include "common.h"
#include "Place.h"
#include "DAOWrapper.h"
using namespace System;
using namespace System::Collections::Generic;
using namespace VantrelSpace;

namespace clrDBwrapper { 
	public ref class PlaceWrapper:public DAOWrapper
	{
	public:
		// May be null here, but savetoDao turns null into empty text, which load returns as an
		// empty String.
		String^		_city;	//Gemeinde, geschätzt ≈ 1 km²
		int		_people;	//inhabitants

		PlaceWrapper();
		~PlaceWrapper();
		!PlaceWrapper();

		RMWrapper^ save() ;
		RMWrapper^ delself() ;
		RMWrapper^ delAll() ;


		static RMWrapper^ FindAll(List<PlaceWrapper^>^% pnewlist);
		static RMWrapper^ FindByID(int id, PlaceWrapper^% pnewdao);

		static RMWrapper^ DelByCity(String^ city,int commitType ); 
		static RMWrapper^ DelByCity(String^ city); 

	public:
		void load();
		void savetoDao();
		Place*		_pdao = NULL;
	};
}
