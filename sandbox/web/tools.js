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
        t_mall: '配件商城', t_businessindex: '生意群', t_groupmindex: '群管理'
    };
    var documentNames = {order: '订单详情', inq: '询价单详情', quo: '报价单详情'};
    // What the service answers too: the companies by id and every notice it
    // sent, newest first.
    var records = window.kxSandbox || {};
    var organNames = records.organs || {};
    var demoNotices = records.notices || [];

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
    var demoPurchases = [
        {sn: 'PUR20261215006', time: '2026-12-15 14:10', organ: '宁波顺达', goods: '前刹车片 × 40', amount: '￥5,600.00', state: '待收货'},
        {sn: 'PUR20261209011', time: '2026-12-09 09:33', organ: '温州瑞安滤清', goods: '机油滤清器 × 200', amount: '￥4,200.00', state: '已完成'},
        {sn: 'PUR20261128003', time: '2026-11-28 16:45', organ: '杭州恒力轴承', goods: '轮毂轴承 × 30', amount: '￥3,150.00', state: '已完成'}
    ];
    // The fifth service's sales slips (its notices open them by id or number).
    var demoSales = [
        {id: 88, sn: 'XS20261217003', time: '2026-12-17 09:12', organ: '宁波顺达', goods: '前刹车片 × 40',
         amount: '￥5,600.00', state: '已审核'}
    ];
    var demoPayments = [
        {time: '2026-12-17 10:05', organ: '宁波顺达', kind: '收款', amount: '￥368.00', way: '对公转账', state: '已到账'},
        {time: '2026-12-16 15:40', organ: '宁波顺达', kind: '付款', amount: '￥5,600.00', way: '对公转账', state: '待确认'},
        {time: '2026-12-05 11:20', organ: '广州骏通', kind: '收款', amount: '￥560.00', way: '在线支付', state: '已到账'},
        {time: '2026-12-01 09:00', organ: '温州瑞安滤清', kind: '付款', amount: '￥4,200.00', way: '月结', state: '已付款'}
    ];
    var demoAccount = [
        {time: '2026-12-17 10:05', text: '订单 ORD20261216008 货款', income: '￥368.00', spend: '', balance: '￥12,486.00'},
        {time: '2026-12-05 11:20', text: '订单 ORD20261203015 货款', income: '￥560.00', spend: '', balance: '￥12,118.00'},
        {time: '2026-12-01 09:00', text: '采购单 PUR20261128003 付款', income: '', spend: '￥3,150.00', balance: '￥11,558.00'}
    ];
    // The business groups: those the user's company joined and the one it runs.
    var demoGroups = {
        31: {name: '华东配件群', owner: '宁波顺达汽车配件有限公司', phone: '0571-86660031',
             intro: '华东地区汽配商互通库存、联合采购。',
             members: ['宁波顺达汽车配件有限公司', '杭州恒通汽配有限公司', '杭州恒力轴承有限公司', '成都蓉发刹车片厂',
                       '温州瑞安滤清器有限公司', '苏州吴中汽配有限公司'],
             notices: [['年末盘点安排', '12 月 28 日至 31 日各成员盘点库存，期间群内调货顺延至 1 月 2 日发出。'],
                       ['春节物流停运通知', '1 月 20 日起物流陆续停运，急需的配件请在 1 月 15 日前下单。']]},
        12: {name: '德利行商圈', owner: '成都德利行汽配有限公司', phone: '0571-86660012',
             intro: '德利行与西南客户的采购商圈。',
             members: ['成都德利行汽配有限公司', '杭州恒通汽配有限公司', '广州骏通汽配贸易有限公司', '济南重卡配件中心'],
             notices: [['商圈新成员', '欢迎杭州恒通汽配加入德利行商圈。']]},
        27: {name: '恒通配件联盟', owner: '杭州恒通汽配有限公司', phone: '0571-86660027',
             intro: '恒通汽配与长期客户的联盟：统一报价、月结。',
             members: ['杭州恒通汽配有限公司', '广州骏通汽配贸易有限公司', '武汉汽配城鑫源配件商行', '合肥安达汽修厂'],
             notices: [['一月报价单已发布', '联盟成员一月统一报价已更新，请在报价单中查看。']]}
    };
    var demoPeople = [
        {buId: 'u20488', name: '李敏', organ: '宁波顺达'},
        {buId: 'u31877', name: '陈刚', organ: '广州骏通汽配'},
        {buId: 'u45210', name: '赵磊', organ: '成都德利行'}
    ];

    // A form of labelled values: [[label, value], ...]; rows without a
    // value are left out.
    function form(parent, rows) {
        var list = el('dl');
        rows.forEach(function (row) {
            if (row[1] === undefined || row[1] === null || row[1] === '')
                return;
            list.appendChild(el('dt', '', row[0]));
            list.appendChild(el('dd', '', String(row[1])));
        });
        parent.appendChild(list);
    }

    // What the client passes in a document's parameters, by the labels a
    // user reads; other keys are for the service and are not shown.
    var paramLabels = [
        ['orderuniqsn', '订单号'], ['orderSn', '订单号'], ['inqUniqSN', '询价单号'], ['quoUniqSN', '报价单号'],
        ['saleSN', '销售单号'], ['proSaleSN', '销售单号'], ['purSN', '采购单号'], ['proPurSN', '采购单号'],
        ['billSN', '运单号'], ['cateAmt', '配件种类'], ['peername', '往来单位'], ['type', '类型']
    ];
    var kindNames = {sale: '销售', buy: '采购', purchase: '采购'};

    function findBy(list, sn) {
        return list.filter(function (row) { return row.sn === sn; })[0];
    }

    // Amounts are written as the pages show them ("￥1,184.00").
    function total(rows) {
        return rows.reduce(function (sum, row) { return sum + Number(row.amount.replace(/[￥,]/g, '')); }, 0);
    }
    function money(value) {
        return '￥' + value.toFixed(2).replace(/\B(?=(\d{3})+(?!\d))/g, ',');
    }

    // A company as its pages are addressed: by id, named when the demo has it.
    function organName(id) {
        return organNames[id] || '该企业';
    }

    // A business document as a form: the demo document it names, else what
    // the parameters say.
    function documentForm(parent, kind, param) {
        var number = param.orderuniqsn || param.orderSn || param.inqUniqSN || param.sn || param.quoUniqSN
            || param.saleSN || param.proSaleSN || '';
        var rows = [];
        var found;
        var sale = demoSales.filter(function (row) {
            return row.sn === number || String(row.id) === String(param.proSaleID);
        })[0];
        if ((found = sale))
            rows = [['销售单号', found.sn], ['开单时间', found.time], ['客户', found.organ], ['商品', found.goods],
                    ['金额', found.amount], ['状态', found.state]];
        else if ((found = findBy(demoInquiries, number)))
            rows = [['询价单号', found.sn], ['询价方', found.organ], ['配件', found.goods], ['数量', found.amount],
                    ['状态', found.state]];
        else if ((found = findBy(demoQuotes, number)))
            rows = [['报价单号', found.sn], ['客户', found.organ], ['配件', found.goods], ['金额', found.amount],
                    ['状态', found.state]];
        else if ((found = findBy(demoOrders, number)))
            rows = [['订单号', found.sn], ['下单时间', found.time], ['商品', found.goods], ['金额', found.amount],
                    ['状态', found.state]];
        else if ((found = findBy(demoPurchases, number)))
            rows = [['采购单号', found.sn], ['下单时间', found.time], ['供应商', found.organ], ['商品', found.goods],
                    ['金额', found.amount], ['状态', found.state]];
        paramLabels.forEach(function (pair) {
            var value = param[pair[0]];
            var shown = rows.some(function (row) { return row[1] === value; });
            if (value !== undefined && !shown)
                rows.push([pair[1], pair[0] === 'type' ? (kindNames[value] || value) : value]);
        });
        if (!rows.length) {
            parent.appendChild(el('p', 'muted', '演示服务没有这张单据的内容。'));
            return;
        }
        form(parent, rows);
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

    // The home's latest notices, newest first, as the message centre lists
    // them; their times are the message centre's to tell. The client hands
    // the page each notice as it reaches the client, the stored ones at
    // login too, which are among those the service sent: a notice listed
    // already is not listed again.
    var latestNotices = demoNotices.slice();
    function noticeText(notice) {
        return (notice.title || '通知') + '：' + (notice.content || '');
    }
    function listNotices(list) {
        list.textContent = '';
        latestNotices.slice(0, 5).forEach(function (notice) {
            list.appendChild(el('li', 'notice', noticeText(notice)));
        });
    }
    window.jsBundle.onPushMessage = function (text) {
        var notice = kx.parse(text);
        var known = latestNotices.some(function (listed) { return noticeText(listed) === noticeText(notice); });
        if (known)
            return;
        latestNotices.unshift(notice);
        var list = document.getElementById('notices');
        if (list)
            listNotices(list);
    };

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
            listNotices(list);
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
        function openOrder(sn) {
            window.jsBundle.openBusiness(JSON.stringify({type: 'order', channel: 'tev', param: {orderuniqsn: sn}}));
        }
        function sales(panel, param) {
            var table = tableOf(['订单号', '下单时间', '商品', '金额', '状态'], demoOrders.map(function (order) {
                return [order.sn, order.time, order.goods, order.amount, order.state];
            }), function (index) { openOrder(demoOrders[index].sn); });
            // A notice opens the list at its order: that row stands out.
            demoOrders.forEach(function (order, index) {
                if (param && order.sn === param.orderSN)
                    table.rows[index + 1].className += ' current';
            });
            panel.appendChild(table);
            panel.appendChild(el('p', 'muted', '共 ' + demoOrders.length + ' 笔销售订单，合计 '
                                 + money(total(demoOrders)) + '。点一行看详情。'));
        }
        function purchases(panel) {
            panel.appendChild(tableOf(['采购单号', '下单时间', '供应商', '商品', '金额', '状态'],
                                      demoPurchases.map(function (order) {
                return [order.sn, order.time, order.organ, order.goods, order.amount, order.state];
            }), function (index) { openOrder(demoPurchases[index].sn); }));
        }
        function payments(panel) {
            var summary = el('section');
            summary.appendChild(el('h2', '', '本月收付款'));
            form(summary, [['已收款', '￥928.00'], ['已付款', '￥4,200.00'], ['待确认', '￥5,600.00']]);
            panel.appendChild(summary);
            panel.appendChild(tableOf(['时间', '往来单位', '类型', '金额', '方式', '状态'], demoPayments.map(function (pay) {
                return [pay.time, pay.organ, pay.kind, pay.amount, pay.way, pay.state];
            })));
        }
        function account(panel) {
            panel.appendChild(tableOf(['时间', '摘要', '收入', '支出', '余额'], demoAccount.map(function (line) {
                return [line.time, line.text, line.income, line.spend, line.balance];
            })));
        }
        // A business group's home (joined) or its management page (run by
        // the user's company): its card, members and notices.
        function groupPage(managed) {
            return function (panel, param) {
                var group = demoGroups[param.grpId] || demoGroups[managed ? 27 : 31];
                var card = el('section');
                card.appendChild(el('h2', '', group.name));
                form(card, [['发起企业', group.owner], ['联系电话', group.phone], ['简介', group.intro],
                            ['成员', group.members.length + ' 家']]);
                panel.appendChild(card);
                var notices = el('section');
                notices.appendChild(el('h2', '', '群公告'));
                notices.appendChild(tableOf(['标题', '内容'], group.notices));
                panel.appendChild(notices);
                var members = el('section');
                members.appendChild(el('h2', '', managed ? '成员管理' : '群成员'));
                members.appendChild(tableOf(['企业', '角色'], group.members.map(function (name) {
                    return [name, name === group.owner ? '群主' : '成员'];
                })));
                panel.appendChild(members);
            };
        }
        function enterprise(panel) {
            var section = el('section');
            section.appendChild(el('h2', '', '企业设置'));
            form(section, [['企业名称', query.organName || '杭州恒通汽配有限公司'], ['主营', '汽车配件批发、零售'],
                           ['联系电话', '0571-88885120'], ['发货地址', '杭州市萧山区汽配城 A 区 12 号'],
                           ['结算方式', '对公转账、月结']]);
            panel.appendChild(section);
        }
        var pages = {
            t_tools_index: home,
            t_sales: sales,
            t_purchase: purchases,
            t_account: account,
            dak_index: payments,
            t_enterprisesetup: enterprise,
            t_businessindex: groupPage(false),
            t_groupmindex: groupPage(true),
            t_inquiry: documentList('inq', 'inqUniqSN', ['询价单号', '询价方', '配件', '数量', '状态'], demoInquiries),
            t_quotoactive: documentList('quo', 'quoUniqSN', ['报价单号', '客户', '配件', '金额', '状态'], demoQuotes),
            t_mall: function (panel) { panel.appendChild(goodsTable()); },
            // The pages the fifth service's and the logistics notices open:
            // the document their parameters name.
            zib_saledetail: noticeDocument('zib_saledetail'),
            zib_loadingpage: noticeDocument('zib_loadingpage'),
            zib_taskdetails: noticeDocument('zib_taskdetails'),
            zib_quotedetail: noticeDocument('zib_quotedetail'),
            logistics_details: noticeDocument('logistics_details')
        };
        function noticeDocument(key) {
            return function (panel, param) {
                var section = el('section');
                section.appendChild(el('h2', '', tabNames[key]));
                documentForm(section, key, param);
                panel.appendChild(section);
            };
        }

        window.jsBundle.openTab = function (text) {
            var request = kx.parse(text);
            var key = request.type || 't_tools_index';
            if (pages[key]) {
                open(key, tabNames[key], function (panel) { pages[key](panel, request.param || {}); });
                return;
            }
            open(key, tabNames[key] || '业务单据', function (panel) {
                var section = el('section');
                section.appendChild(el('h2', '', tabNames[key] || '业务单据'));
                section.appendChild(el('p', 'muted', '演示服务没有这一页的内容。'));
                panel.appendChild(section);
            });
        };
        window.jsBundle.openBusiness = function (text) {
            var request = kx.parse(text);
            var kind = request.type || 'order';
            var param = request.param || {};
            var number = param.orderuniqsn || param.orderSn || param.inqUniqSN || param.sn || param.quoUniqSN
                || param.saleSN || '';
            var title = documentNames[kind] || '业务单据';
            open(kind + ':' + number, title + (number ? ' ' + number : ''), function (panel) {
                var section = el('section');
                section.appendChild(el('h2', '', title));
                documentForm(section, kind, param);
                panel.appendChild(section);
            });
        };
        window.jsBundle.openPhpUrl = function (kind, text) {
            var title = tabNames[kind] || '业务单据';
            open(kind, title, function (panel) {
                var section = el('section');
                section.appendChild(el('h2', '', title));
                documentForm(section, kind, kx.parse(text));
                panel.appendChild(section);
            });
        };
        window.jsBundle.ScreenShotFinish = function (text) {
            var shot = kx.parse(text);
            open('screenshot', '截图', function (panel) {
                form(panel, [['截图', shot.url || shot.path || '已完成']]);
            });
        };
        window.jsBundle.ScreenShotCancel = function () {};
        open('t_tools_index', tabNames.t_tools_index, home);
    };

    // The start page of the message page: it has content for the user.
    tools.startPage = function (page, query) {
        var main = header(page, '欢迎使用', query.organName || '');
        var section = el('section');
        section.appendChild(el('h2', '', '今日待办'));
        section.appendChild(el('p', '', '2 张询价单待报价，1 笔订单待发货。'));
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
        main.appendChild(el('p', 'muted', '与' + organName(query.orgID) + '的往来订单；点一行看详情。'));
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
        main.appendChild(el('p', 'muted', '与' + organName(query.linkOrganID) + '的往来单据。'));
    };

    // A company's shop (the 店铺 tab of its details): its goods on sale.
    tools.shop = function (page, query) {
        var main = el('main');
        page.appendChild(main);
        main.appendChild(goodsTable());
        main.appendChild(el('p', 'muted', organName(query.puborganid) + '在售的商品。'));
    };

    tools.orderDetail = function (page, query) {
        var main = header(page, '订单 ' + (query.orderuniqsn || ''));
        var section = el('section');
        var order = findBy(demoOrders, query.orderuniqsn) || findBy(demoPurchases, query.orderuniqsn) || {};
        form(section, [['下单时间', order.time], ['往来单位', order.organ], ['商品', order.goods], ['金额', order.amount],
                       ['状态', order.state], ['类型', kindNames[query.type] || query.type]]);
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
