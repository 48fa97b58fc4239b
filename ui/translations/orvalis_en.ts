<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AboutDialog</name>
    <message>
        <source>版本 %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>为汉字注音：拼音、注音符号、</source>
        <translation>Annotates Chinese characters: pinyin, zhuyin,</translation>
    </message>
    <message>
        <source>澜星注式、五笔86/98编码</source>
        <translation>澜星注式, Wubi 86/98 codes</translation>
    </message>
    <message>
        <source>数据来源：</source>
        <translation>Data sources:</translation>
    </message>
    <message>
        <source>左键单击：暂停/继续</source>
        <translation>Left double-click: pause/resume</translation>
    </message>
    <message>
        <source>右键单击：重新开始</source>
        <translation>Right double-click: start again</translation>
    </message>
    <message>
        <source>墨河生</source>
        <translation>墨河生</translation>
    </message>
    <message>
        <source>谢谢使用澜星注式!</source>
        <translation>Thank you for using 澜星注式!</translation>
    </message>
    <message>
        <source>关于澜星注式</source>
        <translation>About 澜星注式</translation>
    </message>
</context>
<context>
    <name>ColorPickerCombo</name>
    <message>
        <source>其他颜色</source>
        <translation>Other colour</translation>
    </message>
</context>
<context>
    <name>ConverterApp</name>
    <message>
        <source>找不到用户文件夹（HOME 未设置）</source>
        <translation>The user folder cannot be found (HOME is not set)</translation>
    </message>
</context>
<context>
    <name>DesktopServices</name>
    <message>
        <source>Wayland 桌面不让程序读取别的窗口里选中的文字、模拟按键或使用全局快捷键，此功能只能在 X11 桌面（X.Org 会话）上使用</source>
        <translation>A Wayland desktop does not let programs read the text selected in other windows, simulate key presses or use global shortcuts; this feature works only on an X11 desktop (an X.Org session)</translation>
    </message>
    <message>
        <source>此功能需要 X11 显示（及 XTest 扩展），现在没有</source>
        <translation>This feature needs an X11 display (with the XTest extension), and there is none</translation>
    </message>
    <message>
        <source>这个 Wayland 桌面不提供数据控制协议（zwlr_data_control_manager_v1，GNOME 没有），程序看不到别的程序复制的文字；把文字粘贴到对话框里仍可转换</source>
        <translation>This Wayland desktop offers no data-control protocol (zwlr_data_control_manager_v1; GNOME has none), so the program cannot see text copied in other programs; text pasted into the dialog is still converted</translation>
    </message>
    <message>
        <source>把别的程序里复制的文字转换。这个桌面不提供虚拟键盘或窗口列表协议（zwp_virtual_keyboard_manager_v1、zwlr_foreign_toplevel_manager_v1），orvalis --replace-selection 只把选中的文字读进对话框转换，不替换它</source>
        <translation>Converts text copied in other programs. This desktop offers no virtual-keyboard or window-list protocol (zwp_virtual_keyboard_manager_v1, zwlr_foreign_toplevel_manager_v1): orvalis --replace-selection only loads the selected text into the dialog and converts it, without replacing it</translation>
    </message>
    <message>
        <source>把别的程序里复制的文字转换；选中文字后运行 orvalis --replace-selection（在桌面的键盘设置里绑定一个快捷键）替换它</source>
        <translation>Converts text copied in other programs; after selecting text, run orvalis --replace-selection (bind a shortcut to it in the desktop&apos;s keyboard settings) to replace it</translation>
    </message>
    <message>
        <source>Wayland 桌面不让程序看到全局的 Ctrl 键；选中文字后运行 orvalis --show-reading（在桌面的键盘设置里绑定一个快捷键）显示它的读音</source>
        <translation>A Wayland desktop does not let programs see the Ctrl key pressed elsewhere; after selecting text, run orvalis --show-reading (bind a shortcut to it in the desktop&apos;s keyboard settings) to show its reading</translation>
    </message>
    <message>
        <source>Wayland 桌面不让程序看到全局的 Ctrl 键，这个桌面也不让程序读取选中的文字（数据控制协议第 2 版），屏幕抓词不能用</source>
        <translation>A Wayland desktop does not let programs see the Ctrl key pressed elsewhere, and this one does not let them read the selected text either (data-control protocol version 2): screen reading cannot work here</translation>
    </message>
    <message>
        <source>Wayland 桌面不让程序占用全局快捷键；请在桌面的键盘设置里把 orvalis --replace-selection 绑定到一个快捷键</source>
        <translation>A Wayland desktop does not let programs take a global shortcut; bind a shortcut to orvalis --replace-selection in the desktop&apos;s keyboard settings</translation>
    </message>
    <message>
        <source>把选中的文字替换为它的读音</source>
        <translation>Replace the selected text with its reading</translation>
    </message>
    <message>
        <source>把别的程序里复制的文字转换；替换时的复制、粘贴按键经桌面的远程桌面门户（RemoteDesktop）发送，第一次打开时桌面会问你是否允许</source>
        <translation>Converts text copied in other programs; the copy and paste keys of a replacement go through the desktop&apos;s remote-desktop portal (RemoteDesktop), and the desktop asks whether to allow it the first time</translation>
    </message>
    <message>
        <source>快捷键登记在桌面的全局快捷键门户（GlobalShortcuts）里，桌面可能请你确认或另选按键；orvalis --replace-selection 也仍可使用</source>
        <translation>The shortcut is registered with the desktop&apos;s global-shortcuts portal (GlobalShortcuts), which may ask you to confirm it or choose another key; orvalis --replace-selection still works too</translation>
    </message>
    <message>
        <source>把别的程序里复制的文字转换。桌面的远程桌面门户不能发送按键，替换只把选中的文字读进对话框转换</source>
        <translation>Converts text copied in other programs. The desktop&apos;s remote-desktop portal cannot send keys: a replacement only loads the selected text into the dialog and converts it</translation>
    </message>
    <message>
        <source>把别的程序里复制的文字转换。你没有允许远程桌面门户发送按键，替换只把选中的文字读进对话框转换；程序下次启动后打开此项时会再问一次</source>
        <translation>Converts text copied in other programs. You did not allow the remote-desktop portal to send keys: a replacement only loads the selected text into the dialog and converts it; after the next start, turning this on asks again</translation>
    </message>
</context>
<context>
    <name>ExportOptionsDialog</name>
    <message>
        <source>导出选项</source>
        <translation>Export options</translation>
    </message>
    <message>
        <source>居中</source>
        <translation>Centred</translation>
    </message>
    <message>
        <source>左对齐</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右对齐</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>加入空格</source>
        <translation>Add spaces</translation>
    </message>
    <message>
        <source>快速导出</source>
        <translation>Fast export</translation>
    </message>
    <message>
        <source>汉字颜色(&amp;H)</source>
        <translation>&amp;Hanzi colour</translation>
    </message>
    <message>
        <source>拼音颜色(&amp;P)</source>
        <translation>&amp;Pinyin colour</translation>
    </message>
    <message>
        <source>汉字字体(&amp;F)</source>
        <translation>Hanzi &amp;font</translation>
    </message>
    <message>
        <source>汉字字号(&amp;A)</source>
        <translation>Hanzi size (&amp;A)</translation>
    </message>
    <message>
        <source>拼音字体(&amp;G)</source>
        <translation>Pinyin font (&amp;G)</translation>
    </message>
    <message>
        <source>拼音字号(&amp;B)</source>
        <translation>Pinyin size (&amp;B)</translation>
    </message>
    <message>
        <source>对齐方式(&amp;L)</source>
        <translation>A&amp;lignment</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>ExportPrompts</name>
    <message>
        <source>请选择&quot;上拼音下汉字&quot;或者&quot;上汉字下拼音&quot;!
	墨河生</source>
        <translation>Please choose &quot;Reading above hanzi&quot; or &quot;Hanzi above reading&quot;!
	墨河生</translation>
    </message>
    <message>
        <source>请选择&quot;加上空格&quot;!
	墨河生</source>
        <translation>Please choose &quot;Spaces&quot;!
	墨河生</translation>
    </message>
    <message>
        <source>产生成功,要打开此文件吗?</source>
        <translation>The file has been written. Open it now?</translation>
    </message>
</context>
<context>
    <name>FontSizeDialog</name>
    <message>
        <source>输入字体大小</source>
        <translation>Font size</translation>
    </message>
    <message>
        <source>请输入字体的大小(单位为象素):</source>
        <translation>Enter the font size (in pixels):</translation>
    </message>
</context>
<context>
    <name>HotkeyDialog</name>
    <message>
        <source>现在的快捷键: %1</source>
        <translation>Current hotkey: %1</translation>
    </message>
    <message>
        <source>数字%1</source>
        <translation>Num %1</translation>
    </message>
    <message>
        <source>空格</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>箭头左</source>
        <translation>Left arrow</translation>
    </message>
    <message>
        <source>箭头上</source>
        <translation>Up arrow</translation>
    </message>
    <message>
        <source>箭头右</source>
        <translation>Right arrow</translation>
    </message>
    <message>
        <source>箭头下</source>
        <translation>Down arrow</translation>
    </message>
    <message>
        <source>设置快捷键</source>
        <translation>Set shortcut</translation>
    </message>
    <message>
        <source>替换选中文字的快捷键:</source>
        <translation>Shortcut that replaces the selected text:</translation>
    </message>
    <message>
        <source>在这里按下快捷键的按键</source>
        <translation>Press the shortcut&apos;s keys here</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>HtmlExport</name>
    <message>
        <source>产生失败!
	墨河生</source>
        <translation>The file could not be written!
	墨河生</translation>
    </message>
</context>
<context>
    <name>IntField</name>
    <message>
        <source>请键入一个整数。</source>
        <translation>Please enter a whole number.</translation>
    </message>
    <message>
        <source>“请填入一个在%1和%2之间的整数。”</source>
        <translation>Please enter a whole number between %1 and %2.</translation>
    </message>
</context>
<context>
    <name>LineWrapDialog</name>
    <message>
        <source>模拟自动换行</source>
        <translation>Wrap lines</translation>
    </message>
    <message>
        <source>每隔</source>
        <translation>Insert a line break every</translation>
    </message>
    <message>
        <source>字符加入换行符</source>
        <translation>characters</translation>
    </message>
    <message>
        <source>注：按取消按钮则取消自动换行</source>
        <translation>Note: Cancel turns line wrapping off</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>MainDialog</name>
    <message>
        <source>只是拼音</source>
        <translation>Reading only</translation>
    </message>
    <message>
        <source>只是假名</source>
        <translation>Kana only</translation>
    </message>
    <message>
        <source>上拼音下汉字</source>
        <translation>Reading above hanzi</translation>
    </message>
    <message>
        <source>上假名下汉字</source>
        <translation>Kana above kanji</translation>
    </message>
    <message>
        <source>上汉字下拼音</source>
        <translation>Hanzi above reading</translation>
    </message>
    <message>
        <source>上汉字下假名</source>
        <translation>Kanji above kana</translation>
    </message>
    <message>
        <source>左汉字右拼音</source>
        <translation>Hanzi (reading)</translation>
    </message>
    <message>
        <source>左汉字右假名</source>
        <translation>Kanji (kana)</translation>
    </message>
    <message>
        <source>左拼音右汉字</source>
        <translation>Reading (hanzi)</translation>
    </message>
    <message>
        <source>左假名右汉字</source>
        <translation>Kana (kanji)</translation>
    </message>
    <message>
        <source>包括声调(注音)</source>
        <translation>Tone marks</translation>
    </message>
    <message>
        <source>所有可能转换</source>
        <translation>All possible readings</translation>
    </message>
    <message>
        <source>只是汉字的拼音</source>
        <translation>Hanzi readings only</translation>
    </message>
    <message>
        <source>罗马字</source>
        <translation>Romaji</translation>
    </message>
    <message>
        <source>假名转换输出选项</source>
        <translation>Kana output options</translation>
    </message>
    <message>
        <source>拼音转换输出选项</source>
        <translation>Pinyin output options</translation>
    </message>
    <message>
        <source>清空编辑框(&amp;E)	Ctrl+E</source>
        <translation>Cl&amp;ear the boxes	Ctrl+E</translation>
    </message>
    <message>
        <source>模拟自动换行(&amp;L)</source>
        <translation>Wrap &amp;lines</translation>
    </message>
    <message>
        <source>编辑当前汉字拼音(&amp;P)</source>
        <translation>Edit this character&apos;s &amp;pinyin</translation>
    </message>
    <message>
        <source>结果保存为文本文件(&amp;G)...</source>
        <translation>Save result as text file (&amp;G)...</translation>
    </message>
    <message>
        <source>结果导出为MsWord格式(&amp;M)...</source>
        <translation>Export result as MS Word document (&amp;M)...</translation>
    </message>
    <message>
        <source>结果导出为Wps2005格式(&amp;W)...</source>
        <translation>Export result as &amp;WPS document...</translation>
    </message>
    <message>
        <source>结果导出为html网页(&amp;N)...</source>
        <translation>Export result as HTML page (&amp;N)...</translation>
    </message>
    <message>
        <source>设置提示字体颜色(&amp;A)...</source>
        <translation>Text colour (&amp;A)...</translation>
    </message>
    <message>
        <source>设置背景颜色(&amp;B)...</source>
        <translation>&amp;Background colour...</translation>
    </message>
    <message>
        <source>设置字体大小(&amp;C)...</source>
        <translation>Font size (&amp;C)...</translation>
    </message>
    <message>
        <source>多音字颜色(&amp;D)...</source>
        <translation>Polyphone colour (&amp;D)...</translation>
    </message>
    <message>
        <source>设置替换内容快捷键(&amp;F)</source>
        <translation>Replacement shortcut (&amp;F)</translation>
    </message>
    <message>
        <source>其它设置(&amp;O)</source>
        <translation>&amp;Other settings</translation>
    </message>
    <message>
        <source>加入多音词组(&amp;V)</source>
        <translation>Add polyphone phrases (&amp;V)</translation>
    </message>
    <message>
        <source>五笔86版/98版切换(&amp;X)</source>
        <translation>Switch Wubi 86/98 (&amp;X)</translation>
    </message>
    <message>
        <source>替换所有拼音(&amp;Y)...</source>
        <translation>Replace readings (&amp;Y)...</translation>
    </message>
    <message>
        <source>重新加载数据库(&amp;Z)</source>
        <translation>Reload dictionaries (&amp;Z)</translation>
    </message>
    <message>
        <source>关于(&amp;H)...</source>
        <translation>About (&amp;H)...</translation>
    </message>
    <message>
        <source>转换结果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>从剪切板粘贴(&amp;V)</source>
        <translation>Paste from clipboard (&amp;V)</translation>
    </message>
    <message>
        <source>把剪贴板里的文字放进输入框并转换</source>
        <translation>Put the clipboard&apos;s text into the input box and convert it</translation>
    </message>
    <message>
        <source>复制到剪切板(&amp;C)</source>
        <translation>&amp;Copy to clipboard</translation>
    </message>
    <message>
        <source>把转换结果复制到剪贴板</source>
        <translation>Copy the result to the clipboard</translation>
    </message>
    <message>
        <source>转换(&amp;O)</source>
        <translation>C&amp;onvert</translation>
    </message>
    <message>
        <source>按所选选项转换输入框里的文字</source>
        <translation>Convert the input box&apos;s text with the chosen options</translation>
    </message>
    <message>
        <source>关于(&amp;A)</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>关于本程序</source>
        <translation>About this program</translation>
    </message>
    <message>
        <source>隐藏或显示选项</source>
        <translation>Hide or show the options</translation>
    </message>
    <message>
        <source>包括声调(数字)</source>
        <translation>Tone numbers</translation>
    </message>
    <message>
        <source>读音后带声调数字，如 zhong1</source>
        <translation>A tone digit after each reading, as in zhong1</translation>
    </message>
    <message>
        <source>在韵母上标出声调，如 zhōng</source>
        <translation>Tone marks over the vowels, as in zhōng</translation>
    </message>
    <message>
        <source>用 ɑ、ɡ、ü 代替 a、g、v</source>
        <translation>Write ɑ, ɡ, ü for a, g, v</translation>
    </message>
    <message>
        <source>加上空格</source>
        <translation>Spaces</translation>
    </message>
    <message>
        <source>音节之间加空格</source>
        <translation>A space between syllables</translation>
    </message>
    <message>
        <source>只输出汉字的读音，去掉字母、数字和标点（保留换行）</source>
        <translation>Output only the readings of hanzi, without letters, digits and punctuation (line breaks stay)</translation>
    </message>
    <message>
        <source>首字母大写</source>
        <translation>Capitalised</translation>
    </message>
    <message>
        <source>每个音节的首字母大写</source>
        <translation>Each syllable begins with a capital</translation>
    </message>
    <message>
        <source>全小写</source>
        <translation>Lower case</translation>
    </message>
    <message>
        <source>全部小写</source>
        <translation>Everything in lower case</translation>
    </message>
    <message>
        <source>全大写</source>
        <translation>Upper case</translation>
    </message>
    <message>
        <source>全部大写</source>
        <translation>Everything in upper case</translation>
    </message>
    <message>
        <source>只是首字母</source>
        <translation>Initials only</translation>
    </message>
    <message>
        <source>每个音节只取首字母</source>
        <translation>Only the first letter of each syllable</translation>
    </message>
    <message>
        <source>编辑多音字</source>
        <translation>Mark polyphones</translation>
    </message>
    <message>
        <source>用颜色标出多音字（颜色可在右键菜单里设置）</source>
        <translation>Show polyphonic characters in colour (the context menu sets the colour)</translation>
    </message>
    <message>
        <source>只输出读音</source>
        <translation>Output the readings only</translation>
    </message>
    <message>
        <source>读音一行在上，汉字一行在下，逐字对齐</source>
        <translation>A line of readings above the line of hanzi, aligned character by character</translation>
    </message>
    <message>
        <source>汉字一行在上，读音一行在下，逐字对齐</source>
        <translation>A line of hanzi above the line of readings, aligned character by character</translation>
    </message>
    <message>
        <source>汉字后面括号里注读音</source>
        <translation>Each hanzi followed by its reading in brackets</translation>
    </message>
    <message>
        <source>读音后面括号里注汉字</source>
        <translation>Each reading followed by its hanzi in brackets</translation>
    </message>
    <message>
        <source>其他实用功能</source>
        <translation>Other tools</translation>
    </message>
    <message>
        <source>屏幕抓词(移动鼠标到汉字上, 按下Ctrl键)</source>
        <translation>Screen reading (hover, press Ctrl)</translation>
    </message>
    <message>
        <source>在屏幕上任何地方显示鼠标下汉字的读音（需要屏幕取词库）</source>
        <translation>Show the reading of the hanzi under the mouse pointer anywhere on the screen</translation>
    </message>
    <message>
        <source>日语注音(需安装MeCab日语词典)</source>
        <translation>Japanese kana (needs mecab-ipadic)</translation>
    </message>
    <message>
        <source>用 MeCab 及其 IPA 日语词典给汉字注假名</source>
        <translation>Annotate kanji with kana through MeCab and its IPA dictionary</translation>
    </message>
    <message>
        <source>支持繁体字</source>
        <translation>Traditional characters</translation>
    </message>
    <message>
        <source>先把繁体字转成简体字再注音</source>
        <translation>Convert traditional characters to simplified ones before annotating</translation>
    </message>
    <message>
        <source>输出澜星注式</source>
        <translation>Output 澜星注式</translation>
    </message>
    <message>
        <source>用澜星注式注音</source>
        <translation>Annotate in the 澜星注式 notation</translation>
    </message>
    <message>
        <source>输出五笔编码86</source>
        <translation>Wubi 86 codes</translation>
    </message>
    <message>
        <source>输出五笔编码代替读音（右键菜单可切换86版/98版）</source>
        <translation>Output Wubi codes instead of readings (the context menu switches between 86 and 98)</translation>
    </message>
    <message>
        <source>注音符号</source>
        <translation>Zhuyin (bopomofo)</translation>
    </message>
    <message>
        <source>用注音符号（ㄅㄆㄇㄈ）代替拼音字母</source>
        <translation>Write zhuyin symbols (ㄅㄆㄇㄈ) instead of pinyin letters</translation>
    </message>
    <message>
        <source>支持分词</source>
        <translation>Word segmentation</translation>
    </message>
    <message>
        <source>先把句子分成词，同一个词的音节连在一起</source>
        <translation>Split sentences into words first; the syllables of a word are written together</translation>
    </message>
    <message>
        <source>检测剪贴板</source>
        <translation>Watch the clipboard</translation>
    </message>
    <message>
        <source>自动转换复制到剪贴板的文字；在别的程序里选中文字后按替换快捷键（右键菜单可设置），选中的文字即换成转换结果</source>
        <translation>Convert every text copied to the clipboard; select a text in another program and press the replacement shortcut (set in the context menu) to replace it with its conversion</translation>
    </message>
    <message>
        <source>找不到数据文件:
</source>
        <translation>Data files not found:
</translation>
    </message>
    <message>
        <source>输出五笔编码98</source>
        <translation>Wubi 98 codes</translation>
    </message>
    <message>
        <source>是否恢复上一分词前的内容?</source>
        <translation>Restore the text from before the last segmentation?</translation>
    </message>
    <message>
        <source>打印(&amp;R)...	Ctrl+P</source>
        <translation>Print (&amp;R)...	Ctrl+P</translation>
    </message>
    <message>
        <source>打印预览(&amp;U)...</source>
        <translation>Print preview (&amp;U)...</translation>
    </message>
</context>
<context>
    <name>MainDialogConvert</name>
    <message>
        <source>你已编辑过同音字了, 如果选择&quot;是&quot;将会删除文本框里内容
, 是否继续?</source>
        <translation>You have edited readings of polyphones; &quot;Yes&quot; discards the text box&apos;s content.
Continue?</translation>
    </message>
</context>
<context>
    <name>OtherSettingsDialog</name>
    <message>
        <source>其他设置</source>
        <translation>Other settings</translation>
    </message>
    <message>
        <source>多音字对话框显示时间：</source>
        <translation>Polyphone tip shown for:</translation>
    </message>
    <message>
        <source>上声变调:  美好(&amp;MěiHǎo)--&gt;美好(MéiHǎo)</source>
        <translation>Third-tone sandhi: 美好 (&amp;MěiHǎo) --&gt; 美好 (MéiHǎo)</translation>
    </message>
    <message>
        <source>&quot;一七八不&quot;的变调</source>
        <translation>Tone sandhi of &quot;一七八不&quot;</translation>
    </message>
    <message>
        <source>启动时显示示例</source>
        <translation>Show a sample at start-up</translation>
    </message>
    <message>
        <source>左(右)拼音右(左)汉字分隔符号:(可为空)</source>
        <translation>Brackets around the reading (or hanzi) beside the hanzi (may be empty):</translation>
    </message>
    <message>
        <source>左</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>左(右)拼音右(左)汉字句前后修饰符号:(可为空)</source>
        <translation>Marks before and after each sentence beside the hanzi (may be empty):</translation>
    </message>
    <message>
        <source>前</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>后</source>
        <translation>After</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>PhraseAddDialog</name>
    <message>
        <source>加入多音字词组</source>
        <translation>Add polyphone phrases</translation>
    </message>
    <message>
        <source>汉字:</source>
        <translation>Hanzi:</translation>
    </message>
    <message>
        <source>例如: 会</source>
        <translation>e.g. 会</translation>
    </message>
    <message>
        <source>拼音:</source>
        <translation>Pinyin:</translation>
    </message>
    <message>
        <source>例如: kuai4或者kuài</source>
        <translation>e.g. kuai4 or kuài</translation>
    </message>
    <message>
        <source>词组:     (如有多个词组,用空格隔开) 例如: 会计 财会</source>
        <translation>Phrases (separate several with spaces), e.g. 会计 财会</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>请输入汉字!</source>
        <translation>Please enter a hanzi!</translation>
    </message>
    <message>
        <source>词组里有不能保存的字符!</source>
        <translation>The phrases contain characters that cannot be saved!</translation>
    </message>
</context>
<context>
    <name>PrintExport</name>
    <message>
        <source>打印失败!</source>
        <translation>Printing failed!</translation>
    </message>
</context>
<context>
    <name>ReadingCorrections</name>
    <message>
        <source>多音字已经复制到剪切板!</source>
        <translation>The polyphones have been copied to the clipboard!</translation>
    </message>
    <message>
        <source>请选择汉字!</source>
        <translation>Please select a hanzi!</translation>
    </message>
    <message>
        <source>五笔编码,不能编辑当前汉字拼音!</source>
        <translation>Wubi codes: readings cannot be edited!</translation>
    </message>
    <message>
        <source>日语注音,不能编辑当前汉字拼音!</source>
        <translation>Japanese kana: readings cannot be edited!</translation>
    </message>
    <message>
        <source>无法写入 %1, 词组没有保存!</source>
        <translation>Cannot write %1; the phrases were not saved!</translation>
    </message>
</context>
<context>
    <name>ReadingEditDialog</name>
    <message>
        <source>编辑当前汉字拼音</source>
        <translation>Edit this character&apos;s pinyin</translation>
    </message>
    <message>
        <source>要改读音的汉字:</source>
        <translation>Hanzi whose reading changes:</translation>
    </message>
    <message>
        <source>鼠标移动到下三框上面可以编辑声母,韵母及声调</source>
        <translation>Point at the three boxes below to edit the initial, the final and the tone</translation>
    </message>
    <message>
        <source>声母</source>
        <translation>Initial</translation>
    </message>
    <message>
        <source>韵母</source>
        <translation>Final</translation>
    </message>
    <message>
        <source>声调</source>
        <translation>Tone</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>ReplacementRulesDialog</name>
    <message>
        <source>替换选项</source>
        <translation>Replacement options</translation>
    </message>
    <message>
        <source>启用替换功能(只有选择了此项替换功能才有效</source>
        <translation>Replace readings (the rules apply only while this is ticked)</translation>
    </message>
    <message>
        <source>把所有的</source>
        <translation>Replace every</translation>
    </message>
    <message>
        <source>替换成</source>
        <translation>with</translation>
    </message>
    <message>
        <source>添加(&amp;A)</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>删除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>请先选择启用替换功能! 
	墨河生</source>
        <translation>Please turn replacement on first!
	墨河生</translation>
    </message>
    <message>
        <source>请先输入要替换的内容! 
	墨河生</source>
        <translation>Please enter the text to replace first!
	墨河生</translation>
    </message>
    <message>
        <source>已经添加过了, 呵呵! 
	墨河生</source>
        <translation>That rule is already in the list!
	墨河生</translation>
    </message>
    <message>
        <source>没有选择可以删除的项, 呵呵! 
	墨河生</source>
        <translation>No rule is selected to delete!
	墨河生</translation>
    </message>
</context>
<context>
    <name>SmallDialogs</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TextExport</name>
    <message>
        <source>没有转换结果!
墨河生</source>
        <translation>There is no result yet!
墨河生</translation>
    </message>
    <message>
        <source>无法写入文件:
%1</source>
        <translation>Cannot write the file:
%1</translation>
    </message>
</context>
</TS>
