/*
 * Declares the managed counterpart of a native Gadget, with its values held twice: in the fields
 * here and in the object behind _pdao. The two copies agree only after load or savetoDao has run,
 * so a changed field has no effect on the native side until then.
 */
#pragma once
#include "common.h"
#include "Gadget.h"
#include "DAOWrapper.h"
using namespace System;
using namespace System::Collections::Generic;
using namespace VantrelSpace;

namespace clrDBwrapper { 
	public ref class GadgetWrapper:public DAOWrapper
	{
	public:
		int		_count;	//how many
		// The constructor starts it at 3; neither load nor savetoDao checks the range.
		int		_level;	//level, 1 to 5
		String^		_label;	//
		String^		_title;	//shown title
		double		_weight;	//kg, 100% net
		double		_ratio;	//ratio
				_legacy;	//old field

		GadgetWrapper();
		~GadgetWrapper();
		!GadgetWrapper();

		RMWrapper^ save() ;
		RMWrapper^ delself() ;
		RMWrapper^ delAll() ;

	  // dataSize may be less than the array's length, in which case only the first dataSize bytes
	  // are offered.
	  RMWrapper^ saveImage(cli::array<Byte>^ pimage, int dataSize);
	  // Both arguments are outputs: the array passed in is replaced by a new one, not filled.
	  RMWrapper^ getImage(cli::array<Byte>^% pimage, int% dataSize);
	  RMWrapper^ saveSamples(cli::array<Byte>^ psamples, int dataSize);
	  RMWrapper^ getSamples(cli::array<Byte>^% psamples, int% dataSize);

		static RMWrapper^ FindAll(List<GadgetWrapper^>^% pnewlist);
		static RMWrapper^ FindByID(int id, GadgetWrapper^% pnewdao);
		static RMWrapper^ FindByCount(int Count, List<GadgetWrapper^>^% pnewlist);
		static RMWrapper^ FindByLabel(String^ Label, List<GadgetWrapper^>^% pnewlist);
		static RMWrapper^ FindByWeight(double Weight, List<GadgetWrapper^>^% pnewlist);
		static RMWrapper^ FindByLegacy( Legacy, List<GadgetWrapper^>^% pnewlist);

		static RMWrapper^ QueryByLabel(String^ label,List<GadgetWrapper^>^% pnewlist);

		static RMWrapper^ QueryByMix(int count,String^ label,double weight,List<GadgetWrapper^>^% pnewlist);

		static RMWrapper^ QueryAll(List<GadgetWrapper^>^% pnewlist);

		static RMWrapper^ DelByTitle(String^ title,int commitType ); 
		static RMWrapper^ DelByTitle(String^ title); 

		static RMWrapper^ DelByMix(double weight,int count,String^ title,int commitType ); 
		static RMWrapper^ DelByMix(double weight,int count,String^ title); 

		static RMWrapper^ DelEverything(int commitType ); 
		static RMWrapper^ DelEverything(); 

	public:
		void load();
		void savetoDao();
		// Deleted by the destructor and finalizer, so it must come from new and belong to one
		// wrapper only.
		Gadget*		_pdao = NULL;
	};
}
