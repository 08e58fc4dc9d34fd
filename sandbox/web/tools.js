// The routes of the tools pages: the tools window with its tabs, the start
// page of the message page, the choose-people dialog, a company's trade
// records, documents and shop, and an order's details.
(function () {
    'use strict';
    var tools = window.tools = {};
    var el = kx.element;

    var tabNames = {
        t_tools_index: '工具首页', t_sales: '销售订单', t_purchase: '采购订单', t_account: '账户明细',
        dak_index: '收付款', logistics_details: '物流详情', t_enterprisesetup: '企业设置',
        zib_saledetail: '销售单详情', zib_loadingpage: '采购单', zib_taskdetails: '任务详情',
        zib_quotedetail: '报价详情', gor_detail: '商品详情', t_inquiry: '询价单', t_quotoactive: '报价单',
        t_mall: '配件商城'
    };
    var documentNames = {order: '订单详情', inq: '询价单详情', quo: '报价单详情'};

    var demoOrders = [
        {sn: 'ORD20261216008', time: '2026-12-16 10:21', goods: '前刹车片 × 2', amount: '￥368.00', state: '已付款'},
        {sn: 'ORD20261203015', time: '2026-12-03 15:02', goods: '机油滤清器 × 20', amount: '￥560.00', state: '已完成'},
        {sn: 'ORD20261118002', time: '2026-11-18 09:47', goods: '火花塞 × 8', amount: '￥256.00', state: '已完成'}
    ];
    var demoGoods = [
        {name: '前刹车片', brand: '博世', fits: '大众 朗逸 2018-2022', price: '￥184.00', stock: '36'},
        {name: '机油滤清器', brand: '曼牌', fits: '丰田 卡罗拉 2014-2021', price: '￥28.00', stock: '210'},
        {name: '铱金火花塞', brand: 'NGK', fits: '本田 思域 2016-2021', price: '￥32.00', stock: '148'},
        {name: '空调滤芯', brand: '马勒', fits: '日产 轩逸 2012-2022', price: '￥45.00', stock: '92'}
    ];
    var demoInquiries = [
        {sn: 'INQ20261217001', organ: '宁波顺达', goods: '前刹车片', amount: '2', state: '待报价'},
        {sn: 'INQ20261216009', organ: '广州骏通汽配', goods: '机油滤清器', amount: '20', state: '待报价'},
        {sn: 'INQ20261215004', organ: '成都德利行', goods: '铱金火花塞', amount: '8', state: '已报价'}
    ];
    var demoQuotes = [
        {sn: 'QUO20261216012', organ: '广州骏通汽配', goods: '机油滤清器 × 20', amount: '￥560.00', state: '待确认'},
        {sn: 'QUO20261210004', organ: '成都德利行', goods: '铱金火花塞 × 8', amount: '￥256.00', state: '已转订单'}
    ];
    var demoPeople = [
        {buId: 'u20488', name: '李敏', organ: '宁波顺达'},
        {buId: 'u31877', name: '陈刚', organ: '广州骏通汽配'},
        {buId: 'u45210', name: '赵磊', organ: '成都德利行'}
    ];

    function details(parent, values) {
        var list = el('dl');
        Object.keys(values || {}).forEach(function (key) {
            list.appendChild(el('dt', '', key));
            var value = values[key];
            list.appendChild(el('dd', '', typeof value === 'object' ? JSON.stringify(value) : String(value)));
        });
        parent.appendChild(list);
    }

    // A table with a header row; a row is clicked through onRow (its index)
    // when one is given.
    function tableOf(names, rows, onRow) {
        var table = el('table');
        var head = el('tr');
        names.forEach(function (name) { head.appendChild(el('th', '', name)); });
        table.appendChild(head);
        rows.forEach(function (values, index) {
            var row = el('tr', onRow ? 'link' : '');
            values.forEach(function (value) { row.appendChild(el('td', '', value)); });
            if (onRow)
                row.onclick = function () { onRow(index); };
            table.appendChild(row);
        });
        return table;
    }

    function goodsTable() {
        return tableOf(['商品', '品牌', '适用车型', '价格', '库存'], demoGoods.map(function (goods) {
            return [goods.name, goods.brand, goods.fits, goods.price, goods.stock];
        }));
    }

    function header(page, title, subtitle) {
        var top = el('header');
        top.appendChild(el('h1', '', title));
        if (subtitle)
            top.appendChild(el('p', '', subtitle));
        page.appendChild(top);
        var main = el('main');
        page.appendChild(main);
        return main;
    }

    // The tools window: the client opens tabs by their menu codes and
    // business documents by their kind.
    tools.workbench = function (page, query) {
        var bar = el('nav', 'tabs');
        var body = el('main');
        page.appendChild(bar);
        page.appendChild(body);
        var tabs = {};

        function open(key, title, fill) {
            var tab = tabs[key];
            if (!tab) {
                tab = tabs[key] = {label: el('span', '', title), panel: el('div')};
                tab.label.dataset.key = key;
                tab.label.onclick = function () { select(key); };
                bar.appendChild(tab.label);
                body.appendChild(tab.panel);
            }
            tab.panel.textContent = '';
            fill(tab.panel);
            select(key);
        }
        function select(key) {
            Object.keys(tabs).forEach(function (name) {
                tabs[name].label.className = name === key ? 'current' : '';
                tabs[name].panel.hidden = name !== key;
            });
        }
        function home(panel) {
            var cards = el('div', 'cards');
            ['t_sales', 't_purchase', 't_account', 'dak_index', 't_enterprisesetup'].forEach(function (key) {
                var card = el('div', 'card', tabNames[key]);
                card.onclick = function () { window.jsBundle.openTab(JSON.stringify({type: key, param: {}})); };
                cards.appendChild(card);
            });
            panel.appendChild(cards);
            var notices = el('section');
            notices.appendChild(el('h2', '', '最新通知'));
            var list = el('ul');
            list.id = 'notices';
            notices.appendChild(list);
            panel.appendChild(notices);
            var back = el('button', 'plain', '回到聊天窗口');
            back.onclick = function () { kx.send('activeMainWindow'); };
            panel.appendChild(back);
        }

        // The message page's shortcut tabs: the user's inquiries and
        // quotations, whose rows open the document, and the goods on sale.
        function documentList(kind, numberKey, names, rows) {
            return function (panel) {
                panel.appendChild(tableOf(names, rows.map(function (row) {
                    return [row.sn, row.organ, row.goods, row.amount, row.state];
                }), function (index) {
                    var param = {};
                    param[numberKey] = rows[index].sn;
                    window.jsBundle.openBusiness(JSON.stringify({type: kind, channel: 'tev', param: param}));
                }));
            };
        }
        var pages = {
            t_tools_index: home,
            t_inquiry: documentList('inq', 'inqUniqSN', ['询价单号', '询价方', '配件', '数量', '状态'], demoInquiries),
            t_quotoactive: documentList('quo', 'quoUniqSN', ['报价单号', '客户', '配件', '金额', '状态'], demoQuotes),
            t_mall: function (panel) { panel.appendChild(goodsTable()); }
        };

        window.jsBundle.openTab = function (text) {
            var request = kx.parse(text);
            var key = request.type || 't_tools_index';
            if (pages[key]) {
                open(key, tabNames[key], pages[key]);
                return;
            }
            open(key, tabNames[key] || key, function (panel) {
                var section = el('section');
                section.appendChild(el('h2', '', tabNames[key] || key));
                details(section, request.param);
                panel.appendChild(section);
            });
        };
        window.jsBundle.openBusiness = function (text) {
            var request = kx.parse(text);
            var kind = request.type || 'order';
            var param = request.param || {};
            var number = param.orderuniqsn || param.inqUniqSN || param.quoUniqSN || '';
            open(kind + ':' + number, (documentNames[kind] || kind) + ' ' + number, function (panel) {
                var section = el('section');
                section.appendChild(el('h2', '', documentNames[kind] || kind));
                details(section, param);
                panel.appendChild(section);
            });
        };
        window.jsBundle.openPhpUrl = function (kind, text) {
            open(kind, tabNames[kind] || kind, function (panel) { details(panel, kx.parse(text)); });
        };
        window.jsBundle.ScreenShotFinish = function (text) {
            open('screenshot', '截图', function (panel) { details(panel, kx.parse(text)); });
        };
        window.jsBundle.ScreenShotCancel = function () {};
        open('t_tools_index', tabNames.t_tools_index, home);
    };

    // The start page of the message page: it has content for the user.
    tools.startPage = function (page, query) {
        var main = header(page, '欢迎使用', query.organName || '');
        var section = el('section');
        section.appendChild(el('h2', '', '今日待办'));
        section.appendChild(el('p', '', '3 张询价单待报价，1 笔订单待发货。'));
        main.appendChild(section);
        kx.send('ads', {amount: 1});
    };

    tools.selectUsers = function (page, query) {
        var main = header(page, '选择联系人');
        var title = el('input');
        title.type = 'text';
        title.id = 'title';
        title.value = query.defaultTitle || '';
        if (query.isShowTitle === '1') {
            var line = el('p', '', '群名称 ');
            line.appendChild(title);
            main.appendChild(line);
        }
        var list = el('section');
        demoPeople.forEach(function (person) {
            var label = el('label', 'person');
            var box = el('input');
            box.type = 'checkbox';
            box.id = 'user-' + person.buId;
            box.value = person.buId;
            label.appendChild(box);
            label.appendChild(document.createTextNode(' ' + person.name + ' · ' + person.organ));
            list.appendChild(label);
        });
        main.appendChild(list);
        var confirm = el('button', '', '确定');
        confirm.id = 'confirm';
        confirm.onclick = function () {
            var users = [];
            demoPeople.forEach(function (person) {
                if (document.getElementById('user-' + person.buId).checked)
                    users.push({buId: person.buId, grpId: Number(query.grpId || 0)});
            });
            kx.send('onGetSelectedUsers', {users: users, title: title.value});
        };
        main.appendChild(confirm);
        var cancel = el('button', 'plain', '取消');
        cancel.onclick = function () { kx.send('closewindow'); };
        main.appendChild(document.createTextNode(' '));
        main.appendChild(cancel);
    };

    // A company's trade records (the 交易记录 tab of its details).
    tools.historyOrders = function (page, query) {
        var main = el('main');
        page.appendChild(main);
        main.appendChild(tableOf(['订单号', '下单时间', '商品', '金额', '状态'], demoOrders.map(function (order) {
            return [order.sn, order.time, order.goods, order.amount, order.state];
        }), function (index) {
            kx.send('openOrderDialog', {type: 'sale', orderuniqsn: demoOrders[index].sn});
        }));
        main.appendChild(el('p', 'muted', '企业编号 ' + (query.orgID || '') + ' 的往来订单；点一行看详情。'));
    };

    tools.documents = function (page, query) {
        var main = el('main');
        page.appendChild(main);
        var table = el('table');
        [['报价单 QUO20261210004', '2026-12-10'], ['对账单 2026年11月', '2026-12-01']].forEach(function (doc) {
            var row = el('tr');
            row.appendChild(el('td', '', doc[0]));
            row.appendChild(el('td', 'muted', doc[1]));
            table.appendChild(row);
        });
        main.appendChild(table);
        main.appendChild(el('p', 'muted', '企业编号 ' + (query.linkOrganID || '') + ' 的往来单据。'));
    };

    // A company's shop (the 店铺 tab of its details): its goods on sale.
    tools.shop = function (page, query) {
        var main = el('main');
        page.appendChild(main);
        main.appendChild(goodsTable());
        main.appendChild(el('p', 'muted', '企业编号 ' + (query.puborganid || '') + ' 在售的商品。'));
    };

    tools.orderDetail = function (page, query) {
        var main = header(page, '订单 ' + (query.orderuniqsn || ''));
        var order = demoOrders.filter(function (o) { return o.sn === query.orderuniqsn; })[0] || {};
        var section = el('section');
        details(section, {'下单时间': order.time || '', '商品': order.goods || '', '金额': order.amount || '',
                          '状态': order.state || '', '类型': query.type || ''});
        main.appendChild(section);
        var close = el('button', '', '关闭');
        close.onclick = function () { kx.send('closewindow'); };
        main.appendChild(close);
    };

    tools.unknown = function (page, query, route) {
        var main = header(page, '页面不存在');
        main.appendChild(el('p', 'muted', '演示服务没有这个页面：' + route));
    };
})();
