<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The window's and the explorer's texts in English. The source texts are the
     Russian ones exactly as the code writes them; lrelease compiles this file
     at build time into the table the program carries. -->
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>Vitrell</name>
    <message>
        <source>&amp;Вычислить</source>
        <translation>&amp;Calculate</translation>
    </message>
    <message>
        <source>&amp;О программе</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>&amp;Закрыть</source>
        <translation>Cl&amp;ose</translation>
    </message>
    <message>
        <source>Программа для изучения Vitrell</source>
        <translation>Vitrell, a program for studying the Lorenz equations</translation>
    </message>
    <message>
        <source>Результаты расчёта</source>
        <translation>Calculation results</translation>
    </message>
    <message>
        <source>Подробно</source>
        <translation>Detailed</translation>
    </message>
    <message>
        <source>График X1, X2, X3 от времени T</source>
        <translation>Plot of X1, X2, X3 against time T</translation>
    </message>
    <message>
        <source>Временной график: X1, X2 и X3 в зависимости от времени T.</source>
        <translation>Time plot: X1, X2 and X3 against time T.</translation>
    </message>
    <message>
        <source>Фазовый портрет X1 от X2</source>
        <translation>Phase portrait of X1 against X2</translation>
    </message>
    <message>
        <source>Фазовая плоскость: X1 в зависимости от X2.</source>
        <translation>Phase plane: X1 against X2.</translation>
    </message>
    <message>
        <source>Фазовый портрет X3 от X2</source>
        <translation>Phase portrait of X3 against X2</translation>
    </message>
    <message>
        <source>Фазовая плоскость: X3 в зависимости от X2.</source>
        <translation>Phase plane: X3 against X2.</translation>
    </message>
    <message>
        <source> Щелчок копирует рисунок в буфер обмена, правая кнопка открывает меню: копировать или сохранить в файл PNG.</source>
        <translation> A click copies the picture to the clipboard; the right button opens a menu: copy or save as a PNG file.</translation>
    </message>
    <message>
        <source>Скопировано</source>
        <translation>Copied</translation>
    </message>
    <message>
        <source>&amp;Копировать</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>&amp;Сохранить как PNG…</source>
        <translation>&amp;Save as PNG…</translation>
    </message>
    <message>
        <source>&amp;Исследовать…</source>
        <translation>&amp;Explore…</translation>
    </message>
    <message>
        <source>Сохранить рисунок в PNG</source>
        <translation>Save the picture as PNG</translation>
    </message>
    <message>
        <source>Рисунки PNG (*.png)</source>
        <translation>PNG pictures (*.png)</translation>
    </message>
    <message>
        <source>Vitrell: расчёт</source>
        <translation>Vitrell: calculation</translation>
    </message>
    <message>
        <source>Прервать</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Графики: %1 из %2 точек</source>
        <translation>Plots: %1 of %2 points</translation>
    </message>
    <message>
        <source>Шаг %1 из %2</source>
        <translation>Step %1 of %2</translation>
    </message>
    <message>
        <source>
Строк в листинге: %1</source>
        <translation>
Lines in the listing: %1</translation>
    </message>
    <message>
        <source>Графики: %p%</source>
        <translation>Plots: %p%</translation>
    </message>
    <message>
        <source>Vitrell: копирование</source>
        <translation>Vitrell: copying</translation>
    </message>
    <message>
        <source>Скопировано строк: %1 из %2</source>
        <translation>Lines copied: %1 of %2</translation>
    </message>
    <message>
        <source>&amp;Отменить</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Повторить</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>&amp;Вырезать</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>Вст&amp;авить</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>&amp;Удалить</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Выделить &amp;всё</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>Исследование</source>
        <translation>Explorer</translation>
    </message>
    <message>
        <source>Виды</source>
        <translation>Views</translation>
    </message>
    <message>
        <source>Вид</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Панель вида</source>
        <translation>View toolbar</translation>
    </message>
    <message>
        <source>Примечание</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Последний расчёт не удался: показан последний удачный.</source>
        <translation>The last calculation failed: the last successful one is shown.</translation>
    </message>
    <message>
        <source>Отсчёт под указателем</source>
        <translation>Sample under the pointer</translation>
    </message>
    <message>
        <source>Закреплённый отсчёт</source>
        <translation>Pinned sample</translation>
    </message>
    <message>
        <source>Параметр r и значение Хопфа</source>
        <translation>Parameter r and the Hopf value</translation>
    </message>
    <message>
        <source>Под указателем</source>
        <translation>Under the pointer</translation>
    </message>
    <message>
        <source>Закреплён</source>
        <translation>Pinned</translation>
    </message>
    <message>
        <source>Назад</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Весь график</source>
        <translation>Whole plot</translation>
    </message>
    <message>
        <source>Крупнее</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Мельче</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Экспорт…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>Нет удачного расчёта: нажмите «Вычислить» в главном окне.</source>
        <translation>No successful calculation: press “Calculate” in the main window.</translation>
    </message>
    <message>
        <source>X1, X2, X3 от T</source>
        <translation>X1, X2, X3 against T</translation>
    </message>
    <message>
        <source>X1 от X2</source>
        <translation>X1 against X2</translation>
    </message>
    <message>
        <source>X3 от X2</source>
        <translation>X3 against X2</translation>
    </message>
    <message>
        <source>X1, X2, X3 в пространстве</source>
        <translation>X1, X2, X3 in space</translation>
    </message>
    <message>
        <source>Сечение Пуанкаре</source>
        <translation>Poincaré section</translation>
    </message>
    <message>
        <source>Сечение Пуанкаре: X2 от X1 там, где X3 растёт через r - 1</source>
        <translation>Poincaré section: X2 against X1 where X3 rises through r - 1</translation>
    </message>
    <message>
        <source>Отображение Лоренца</source>
        <translation>Lorenz map</translation>
    </message>
    <message>
        <source>Отображение Лоренца: каждый максимум X3 от предыдущего</source>
        <translation>Lorenz map: each maximum of X3 against the one before</translation>
    </message>
    <message>
        <source>Показатели Ляпунова</source>
        <translation>Lyapunov exponents</translation>
    </message>
    <message>
        <source>Показатели Ляпунова λ1, λ2, λ3, сосчитанные до времени T</source>
        <translation>Lyapunov exponents λ1, λ2, λ3, computed up to time T</translation>
    </message>
    <message>
        <source>Периодические орбиты</source>
        <translation>Periodic orbits</translation>
    </message>
    <message>
        <source>Периодические орбиты LR, LLR, LLLR, LLRR поверх аттрактора: X1 от X2</source>
        <translation>Periodic orbits LR, LLR, LLLR, LLRR over the attractor: X1 against X2</translation>
    </message>
    <message>
        <source>Колесо мыши масштабирует, перетаскивание сдвигает, перетаскивание с Shift увеличивает выделенную рамку, щелчок закрепляет ближайший отсчёт. Клавиши: + и − масштаб, стрелки сдвиг, Home весь график, Backspace назад, Ctrl+стрелки — соседний шаг закреплённого отсчёта.</source>
        <translation>The mouse wheel zooms, dragging pans, dragging with Shift zooms into the drawn frame, a click pins the nearest sample. Keys: + and − zoom, arrows pan, Home the whole plot, Backspace back, Ctrl+arrows the pinned sample's neighbouring step.</translation>
    </message>
    <message>
        <source>%1 от %2 до %3</source>
        <translation>%1 from %2 to %3</translation>
    </message>
    <message>
        <source> Видно: </source>
        <translation> Shown: </translation>
    </message>
    <message>
        <source>Трёхмерный вид X1, X2, X3</source>
        <translation>Three-dimensional view of X1, X2, X3</translation>
    </message>
    <message>
        <source>Перспектива</source>
        <translation>Perspective</translation>
    </message>
    <message>
        <source>Цвет по времени</source>
        <translation>Colour by time</translation>
    </message>
    <message>
        <source>Перетаскивание поворачивает, щелчок закрепляет ближайший отсчёт. Клавиши: стрелки поворот, P перспектива, T цвет по времени, Home исходный поворот. Поворот %1°, наклон %2°, %3.</source>
        <translation>Dragging turns, a click pins the nearest sample. Keys: arrows turn, P perspective, T colour by time, Home the first turn. Turn %1°, tilt %2°, %3.</translation>
    </message>
    <message>
        <source>перспектива</source>
        <translation>perspective</translation>
    </message>
    <message>
        <source>ортогональная проекция</source>
        <translation>orthographic projection</translation>
    </message>
    <message>
        <source>Воспроизведение</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>Сброс</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Сброс воспроизведения</source>
        <translation>Reset the replay</translation>
    </message>
    <message>
        <source>Остановить и убрать движущуюся точку</source>
        <translation>Stop and remove the moving point</translation>
    </message>
    <message>
        <source>Шаг воспроизведения</source>
        <translation>Replay step</translation>
    </message>
    <message>
        <source>&amp;Скорость:</source>
        <translation>&amp;Speed:</translation>
    </message>
    <message>
        <source>Скорость</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Скорость воспроизведения</source>
        <translation>Replay speed</translation>
    </message>
    <message>
        <source>%1 шаг./с</source>
        <translation>%1 steps/s</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Пуск</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>%1 (пробел)</source>
        <translation>%1 (Space)</translation>
    </message>
    <message>
        <source>Экспорт рисунка</source>
        <translation>Export the picture</translation>
    </message>
    <message>
        <source>Формат</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>PNG (точечный рисунок)</source>
        <translation>PNG (raster)</translation>
    </message>
    <message>
        <source>SVG (векторный)</source>
        <translation>SVG (vector)</translation>
    </message>
    <message>
        <source>PDF (векторный)</source>
        <translation>PDF (vector)</translation>
    </message>
    <message>
        <source>Ширина</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Высота</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Размер вида</source>
        <translation>View size</translation>
    </message>
    <message>
        <source>&amp;Формат:</source>
        <translation>&amp;Format:</translation>
    </message>
    <message>
        <source>&amp;Ширина и высота:</source>
        <translation>&amp;Width and height:</translation>
    </message>
    <message>
        <source>Сохранить…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Сохранить рисунок</source>
        <translation>Save the picture</translation>
    </message>
    <message>
        <source>Рисунки %1 (*.%2)</source>
        <translation>%1 pictures (*.%2)</translation>
    </message>
    <message>
        <source> точ.</source>
        <translation> px</translation>
    </message>
    <message>
        <source>Размер рисунка %1×%2 больше допустимого: не больше %3×%3 точек.</source>
        <translation>The picture's size %1×%2 is larger than allowed: at most %3×%3 points.</translation>
    </message>
    <message>
        <source>Vitrell: экспорт рисунка</source>
        <translation>Vitrell: exporting the picture</translation>
    </message>
    <message>
        <source>Рисунок: %1 точек</source>
        <translation>Picture: %1 points</translation>
    </message>
    <message>
        <source>
Записано: %1</source>
        <translation>
Written: %1</translation>
    </message>
</context>
<context>
    <!-- The page's own texts, which the window does not have. -->
    <name>VitrellPage</name>
    <message>
        <source>Результаты вне страницы</source>
        <translation>Results outside the page</translation>
    </message>
    <message>
        <source>Траектория в CSV</source>
        <translation>Trajectory as CSV</translation>
    </message>
    <message>
        <source>Отпечаток SHA-256</source>
        <translation>SHA-256 fingerprint</translation>
    </message>
    <message>
        <source>Отпечаток</source>
        <translation>Fingerprint</translation>
    </message>
    <message>
        <source>Рисунок</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Ход расчёта</source>
        <translation>Calculation progress</translation>
    </message>
    <message>
        <source>Нет траектории: сначала выполните расчёт.</source>
        <translation>No trajectory: run a calculation first.</translation>
    </message>
</context>
</TS>
