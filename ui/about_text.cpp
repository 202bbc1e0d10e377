// The five About lines; each opens with one blank.
#include "ui/about_text.h"

void WriteAboutText(TListing& listing) {
    listing.Clear();
    listing.Append(" Название: программа для изучения Vitrell");
    // The program runs on Linux, so that is the system it names.
    listing.Append(" Операционная система: Linux");
    // The licence line: free of charge, said with a lone blank.
    listing.Append(" ");
    listing.Append(" Версия: 1.1.0.0");
    listing.Append(" Сайт: https://vitrell.example.org/");
}
