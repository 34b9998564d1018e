using System.Collections.Generic;
using System.IO;
using clrDBwrapper;

public class Test_SampleWrapper_20230405
{
	public void Test_Sample()
	{
		PlatformWrapper myVantrel = new PlatformWrapper("VTRConfig.vtr");
		string st = PlatformWrapper.getCurrPlatformStatus();
		RMWrapper rm;
		rm = PlatformWrapper.setCurrentWorkDB("MeatModelTestDB.vtr");

		SampleWrapper p1 = new SampleWrapper();
		p1._age = 1; 
		p1._name = ""; 
		rm = p1.save(); 

		{
			string filePath1 = "D:/1.bmp";
			byte[] content1 = File.ReadAllBytes(filePath1);
			p1.savePhoto(content1, content1.Length);
		}

		{
			string filePath2 = "D:/1.bmp";
			byte[] content2 = File.ReadAllBytes(filePath2);
			byte[] outData2 = null;
			int count2 = 0;
			p1.getPhoto(ref outData2, ref count2);
		}

		SampleWrapper p2 = new SampleWrapper();
		p2._age = 1; 
		p2._name = ""; 
		rm = p2.save(); 

		{
			string filePath1 = "D:/1.bmp";
			byte[] content1 = File.ReadAllBytes(filePath1);
			p2.savePhoto(content1, content1.Length);
		}

		{
			string filePath2 = "D:/1.bmp";
			byte[] content2 = File.ReadAllBytes(filePath2);
			byte[] outData2 = null;
			int count2 = 0;
			p2.getPhoto(ref outData2, ref count2);
		}


		p1._age = 1; 
		p1._name = ""; 
		rm = p1.save(); 

		p2._age = 1; 
		p2._name = ""; 
		rm = p2.save(); 

		SampleWrapper pFind = null;
		rm = SampleWrapper.FindByID(p1._id, ref pFind);

		List<SampleWrapper>	   pFindList = new List<SampleWrapper>();
		SampleWrapper.FindAll(ref pFindList);

		{
			int Age4 = 0;
			List<SampleWrapper>	   pFindList2 = new List<SampleWrapper>();
			rm = SampleWrapper.FindByAge(Age4, ref pFindList2);
		}

		{
			string name5 = "";
			rm = SampleWrapper.DelByName(name5);
		}

		rm = p1.delself();
	}
}
