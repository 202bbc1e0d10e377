// The five About lines; each opens with one blank.
#include "present/listing/about_text.h"

#include <string>

#include "vitrell_version.h"

void WriteAboutText(TListing& listing) {
    listing.Clear();
    listing.Append(" Название: программа для изучения Vitrell");
    // The program runs on Linux, so that is the system it names.
    listing.Append(" Операционная система: Linux");
    // The licence line: free of charge, said with a lone blank.
    listing.Append(" ");
    // The version and the address come from the project's settings.
    listing.Append(std::string(" Версия: ") + kVitrellVersion);
    listing.Append(std::string(" Сайт: ") + kVitrellHomepage);
}
