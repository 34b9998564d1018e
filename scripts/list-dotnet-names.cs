// Lists the public names of the .NET namespaces that the generated wrappers open, read from the
// metadata of the assemblies named as arguments: for each of those namespaces, its public types
// (a generic type by its name without the arity, List of List`1) and the namespaces nested in it
// (IO of System.IO). Prints one line per name, "<namespace> <type|namespace> <name>", sorted and
// once each. Nested types are no names of a namespace and are left out. Run by list-dotnet-names.sh.
using System.Reflection;
using System.Reflection.Metadata;
using System.Reflection.PortableExecutable;

string[] opened = { "System", "System.Collections.Generic", "System.Runtime.InteropServices" };
var names = new SortedSet<string>(StringComparer.Ordinal);
foreach (string path in args)
{
    using var file = File.OpenRead(path);
    using var pe = new PEReader(file);
    if (!pe.HasMetadata) continue;
    MetadataReader md = pe.GetMetadataReader();
    foreach (TypeDefinitionHandle handle in md.TypeDefinitions)
    {
        TypeDefinition type = md.GetTypeDefinition(handle);
        if (!type.GetDeclaringType().IsNil) continue;
        if ((type.Attributes & TypeAttributes.VisibilityMask) != TypeAttributes.Public) continue;
        string ns = md.GetString(type.Namespace);
        string name = md.GetString(type.Name);
        int tick = name.IndexOf('`');
        if (tick >= 0) name = name.Substring(0, tick);
        foreach (string open in opened)
        {
            if (ns == open) names.Add(open + " type " + name);
            else if (ns.StartsWith(open + ".", StringComparison.Ordinal))
                names.Add(open + " namespace " + ns.Substring(open.Length + 1).Split('.')[0]);
        }
    }
}
foreach (string line in names) Console.WriteLine(line);
